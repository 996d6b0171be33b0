#pragma once

#include <string>

// Immediate-mode text widgets drawn with defaultFont; they keep no state between calls.

// A rounded button centred on the render width with its top at y. True only in the frame in which
// the left mouse button goes down over it; the label is not drawn in that frame.
bool centeredButton(const std::string& text, float y, float fontSize);

// A title line at y that rocks and bobs with time.
void wobblingTitle(const std::string& text, float y);
