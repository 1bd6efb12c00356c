#pragma once
// AspectRatioFitter and ContentSizeFitter live with the layout groups.
#include "host/ui/LayoutGroup.h"
