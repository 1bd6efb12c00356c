#pragma once
#include <string>

// A small story of one life written into a folder and built into a pack by the content compiler:
// Ann is asked for a loan; the first reply lends it and ends badly, the second ends well. Its news
// item has a picture of its own.
namespace testing_support {

// Writes the story folder `dir` (members.yaml, profiles/ann.yaml, pack.yaml, pictures/pic.svg);
// `loan` is the amount the first reply lends.
void WriteSmallStory(const std::string& dir, int loan = 500);

}  // namespace testing_support
