#pragma once

// The messenger's scene ("TextApp"): its controller and stores, the contacts page, the
// conversation page with its bubbles, typing indicator and reply buttons, and their tuning.
// main.cpp calls this once before loading scenes.
void RegisterTextAppScene();

// The scene builder itself, for tests that build the scene on their own.
void BuildTextAppScene();
