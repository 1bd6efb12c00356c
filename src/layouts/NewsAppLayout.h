#pragma once

// The news app: "NewsApp" with its controller, its store of shown items and the feed of cards,
// each a picture over its headline and text. main.cpp calls this once before the phone loads it.
void RegisterNewsAppScene();
// Builds the scene's objects now, into whatever scene is being built.
void BuildNewsApp();
