// Where a new picture differs from the one a host last put on its display, so that the host
// redraws only that: a moving ball and box touch a few thousand of the picture's 307 200 pixels.
#pragma once

#include <vector>

#include "platform/drawing/picture.h"

namespace platform {

// The bands of rows in which two pictures differ, each as wide as the columns that differ within
// it, from the top down; none for the same picture, and the whole picture when a palette entry
// changed, since that changes the colour of every pixel showing it.
std::vector<Area> changed_areas(const Picture& before, const Picture& after);

}  // namespace platform
