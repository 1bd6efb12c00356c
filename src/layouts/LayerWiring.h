#pragma once

// Each layer reaches only the layers below it. Where the game needs a lower part to reach a higher
// one (the story paying into the bank, the shell hiding a banner), the lower part holds a slot and
// this fills it, once, before any scene is built.
void WireLayers();
