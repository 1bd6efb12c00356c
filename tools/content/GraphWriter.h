#pragma once
#include <string>

#include "Story.h"

namespace content {

// A Graphviz DOT picture of one profile: its clusters in playing order, each situation with its
// nodes, the choices on the edges, and the bank and circle changes on the nodes.
std::string ProfileGraph(const Story& story, const Profile& profile);

}  // namespace content
