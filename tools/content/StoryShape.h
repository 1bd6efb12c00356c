#pragma once
#include "Story.h"

namespace content {

// How much a profile's story remembers and branches, counted from the sources: the figures a
// writer aims at when a life should feel like its choices matter.
struct StoryShape {
    int choices = 0;                // nodes with two follow-ups
    int delayedConsequences = 0;    // (mark, place that reads it) where the place is in a later cluster
    int conditionalSituations = 0;  // situations with a condition
    int memberConditions = 0;       // situation or follow-up conditions that ask about the circle
    int chanceTerms = 0;            // chance terms in situation or follow-up conditions
    int epilogueLines[2] = {0, 0};  // conditional lines of the bad [0] and the good [1] ending
};

StoryShape ShapeOf(const Profile& profile);

}  // namespace content
