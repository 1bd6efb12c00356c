#pragma once

namespace host {

// Registers "UiGallery": one of each toolkit element on one screen, for looking at (and for
// the renderer's tests). Not game content.
void RegisterUiGallery();
void BuildUiGallery();

}  // namespace host
