#pragma once

// The start page: "Start", shown at launch and after starting over from the settings app. It
// holds the page (continue, new game, the choosing panel with one button per profile and the
// information panel) and the module that lists the profiles and starts the game. main.cpp calls
// this once before loading scenes.
inline constexpr const char* kStartScene = "Start";
void RegisterStartScene();
// Builds the scene's objects now, into whatever scene is being built.
void BuildStartScene();

// How many profile buttons the choosing panel has; profiles beyond that get none.
inline constexpr int kProfileButtonCount = 6;

// The choosing panel's two instructions.
extern const char* const kFirstPlayInstruction;
extern const char* const kPlayAgainInstruction;
// The title of the shipped lives' book, when story packs are listed beside it.
extern const char* const kShippedBookTitle;
