#pragma once

// What the settings app's pages say: the about and help pages, and the game log of each ending.
// Rich text, as the labels draw it.
namespace SettingsAppTexts {

extern const char* const kAbout;
extern const char* const kHelp;
extern const char* const kGoodEndingTitle;
extern const char* const kGoodEnding;
extern const char* const kBadEndingTitle;
extern const char* const kBadEnding;
extern const char* const kStartOverTitle;
extern const char* const kStartOver;

}  // namespace SettingsAppTexts
