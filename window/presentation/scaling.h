// How the 640 by 480 picture fills a window or a screen. Whole factors keep every pixel the
// same size; where they would leave more than a quarter of the height black (640 by 480 on a
// 1366 by 768 laptop), the picture fills the height with sharp pixels instead: enlarged by the
// whole factor just above, then smoothly scaled down to the final size, so that only the edges
// between the picture's pixels are blended. An output smaller than the picture (a window on a
// desktop no larger than it) shows all of it, smaller, by the same smooth scaling.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <vector>

#include "window/settings/settings.h"

namespace window {

// Where the picture goes in an output of `width` by `height` pixels, centred.
SDL_Rect picture_rect(int width, int height, Fit fit);

// What an output pixel shows along one axis: source pixel `first`, mixed with `second` by
// `second_weight` 256ths.
struct Tap {
    int first;
    int second;
    int second_weight;

    bool operator==(const Tap&) const = default;
};

// The whole factor the picture is first enlarged by, along one axis, to show `in_size` pixels in
// `out_size`: the one just above, so that the smooth scaling after it only shrinks.
int enlargement_factor(int in_size, int out_size);

// The taps of the `out_size` output pixels that show `in_size` source pixels. A whole factor
// gives each output pixel one source pixel.
std::vector<Tap> sharp_taps(int in_size, int out_size);

}  // namespace window
