#pragma once

// The phone: "HomePage" with its home screen, the app window, the banner stack and every
// single-instance module of the play scene. main.cpp calls this once before loading scenes.
inline constexpr const char* kHomePageScene = "HomePage";
void RegisterHomePageScene();

// The pace of the story: seconds between the situations of one cluster.
inline constexpr int kSecondsBetweenSituations = 8;
