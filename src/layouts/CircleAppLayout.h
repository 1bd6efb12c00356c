#pragma once

// The circle app: "CircleApp" with its controller, its store of activities and its one scrolling
// page (the member count and line, then the feed of what members did and said). main.cpp calls
// this once before the phone loads it.
void RegisterCircleAppScene();
// Builds the scene's objects now, into whatever scene is being built.
void BuildCircleApp();
