// Circles, arcs and filled ellipses, clipped to the picture.
//
// All three share one outline. The ellipse with radii a and b is the set of pixels (x, y), taken
// from its centre, that lie inside the real ellipse with semi-axes a + 1/2 and b + 1/2; its
// outline is those of its pixels that have a horizontal or vertical neighbour outside, less the
// corner pixels that such a rule leaves where a vertical run meets a horizontal one. That outline
// is one pixel wide (every pixel has exactly two neighbours on it), closed and 8-connected,
// symmetric about both axes (and, for a circle, about the diagonals); it reaches exactly a and b
// from the centre, and its extremes are flat runs rather than lone pixels. A radius of 0 gives
// the centre pixel; a negative radius draws nothing. Work is done per visible row, so huge shapes
// far off the screen cost little.
#pragma once

#include <cstdint>

#include "platform/drawing/picture.h"

namespace platform::raster {

void circle(Picture& picture, int x, int y, int radius, std::uint8_t colour);

// The pixels of circle(x, y, radius) whose direction from the centre lies from `start_degrees`
// counter-clockwise to `end_degrees`, both included, with 0 degrees pointing right and 90 up.
// Each angle is taken modulo 360 (-8 is 352), so an end below the start passes through 0; two
// angles that differ by a non-zero multiple of 360 give the whole circle, and equal angles only
// the pixels exactly on that ray.
void arc(Picture& picture, int x, int y, int start_degrees, int end_degrees, int radius, std::uint8_t colour);

// The ellipse's inside in `fill`, its outline in `outline`.
void filled_ellipse(Picture& picture, int x, int y, int x_radius, int y_radius, std::uint8_t fill,
                    std::uint8_t outline);

}  // namespace platform::raster
