#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Story.h"
#include "StringsExport.h"

namespace content {

// Gives every cluster, situation and node its database id. Profile n owns the cluster ids
// n×100+1… and the situation ids n×1000+1…, so one profile's edits never move another's ids.
// Text and e-mail nodes are "<profile>.<situation>.<node>"; a news item's id is its situation's.
void AssignIds(Story& story);

// The shipped content database, built from the one schema file: the same story always gives
// the same bytes. Call after AssignIds on a story that passed the checks; `translations` are the
// rows ReadTranslations gives.
std::vector<uint8_t> BuildDatabase(const Story& story, const std::vector<TranslationRow>& translations = {});

}  // namespace content
