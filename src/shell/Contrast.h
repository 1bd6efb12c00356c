#pragma once
#include "host/Math.h"

// Text contrast as accessibility guidelines measure it: 1 (none) to 21 (black on white). Body
// text needs 4.5, large text 3.
namespace Contrast {

float Ratio(host::Color ink, host::Color paper);
// `ink` as it is when it already reaches `ratio` on `paper`, otherwise darkened toward black (its
// hue kept) just enough to reach it.
host::Color Readable(host::Color ink, host::Color paper, float ratio);

}  // namespace Contrast
