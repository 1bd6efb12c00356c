#pragma once

// Registers every scene of the game: the start page, the phone and one scene per app.
void RegisterGameScenes();
