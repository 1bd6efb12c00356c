#pragma once
#include "host/Prefab.h"

// The live preview's notice: a card over the phone with the problems of a story folder that does
// not build, and a shade that holds the game while the author fixes them.
host::Prefab LivePreviewNoticePrefab();
