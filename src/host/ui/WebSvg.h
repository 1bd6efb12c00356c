#pragma once
// The browser build has no librsvg: the page's own SVG renderer draws the pictures instead.
#ifdef __EMSCRIPTEN__
#include <string>

namespace host::WebSvg {

// Hands the document to the page, which decodes it in the background. 0 when it is refused.
int Register(const std::string& svgText);
// The document's intrinsic size in pixels, read from its root element's width and height (else
// its view box); false when it has neither.
bool IntrinsicSize(const std::string& svgText, double& width, double& height);
// Draws the picture stretched to w x h premultiplied ARGB pixels. False while it is still being
// decoded, or when it could not be.
bool Rasterise(int handle, int w, int h, unsigned char* pixels, int stride);
void Release(int handle);

}  // namespace host::WebSvg
#endif
