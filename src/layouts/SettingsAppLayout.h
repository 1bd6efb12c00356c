#pragma once

// The settings app: "SettingsApp" with its controller and screen (the title row with the active
// profile, the menu, the game-log control, the pages and the start-over window). main.cpp calls
// this once before the phone loads it.
void RegisterSettingsAppScene();
// Builds the scene's objects now, into whatever scene is being built.
void BuildSettingsApp();
