#pragma once
#include "Diagnostics.h"
#include "Story.h"

namespace content {

// Checks what refers to what, and the faults that would hang or break play: missing nodes and
// members, loops, too many choices, e-mail options that do not match their replies, situations in
// no cluster or in two, repeated colours, numbers and news titles, missing pictures, broken markup.
void CheckStory(const Story& story, Diagnostics& diagnostics);

// The six colours a profile may have, as the game names them.
const std::vector<std::string>& ProfileColors();

}  // namespace content
