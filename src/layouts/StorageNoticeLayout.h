#pragma once
#include "host/Prefab.h"

// The saved-game notice: a card over the whole screen, in the phone's look; New game stays within
// reach when the saved game is unreadable.
host::Prefab StorageNoticePrefab();
