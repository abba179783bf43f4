#include "window/presentation/scaling.h"

#include <algorithm>
#include <cmath>

#include "platform/drawing/picture.h"

namespace window {

namespace {

using platform::screen_height;
using platform::screen_width;

SDL_Rect centred(int width, int height, int w, int h) { return {(width - w) / 2, (height - h) / 2, w, h}; }

}  // namespace

SDL_Rect picture_rect(int width, int height, Fit fit) {
    const int factor = std::max(1, std::min(width / screen_width, height / screen_height));
    const int whole_height = screen_height * factor;
    const bool whole_fits_well = 4 * (height - whole_height) <= height;
    // A window smaller than the picture (on a desktop no larger than it) shows all of it, smaller.
    const bool fits_once = width >= screen_width && height >= screen_height;
    if (fits_once && (fit == Fit::whole || whole_fits_well))
        return centred(width, height, screen_width * factor, whole_height);
    // The height, unless the output is narrower than the picture's shape.
    if (width * screen_height >= height * screen_width)
        return centred(width, height,
                       static_cast<int>(std::lround(height * screen_width / double(screen_height))), height);
    return centred(width, height, width,
                   static_cast<int>(std::lround(width * screen_height / double(screen_width))));
}

int enlargement_factor(int in_size, int out_size) { return std::max(1, (out_size + in_size - 1) / in_size); }

std::vector<Tap> sharp_taps(int in_size, int out_size) {
    const int factor = enlargement_factor(in_size, out_size);
    const int enlarged = in_size * factor;
    std::vector<Tap> taps(static_cast<std::size_t>(out_size));
    for (int out = 0; out < out_size; ++out) {
        // Where the centre of this output pixel falls in the enlarged picture, between the
        // centres of two of its pixels.
        const double at = std::clamp((out + 0.5) * enlarged / out_size - 0.5, 0.0, enlarged - 1.0);
        const int left = static_cast<int>(at);
        const int right = std::min(left + 1, enlarged - 1);
        const int weight = static_cast<int>(std::lround((at - left) * 256));
        Tap tap{left / factor, right / factor, weight};
        if (tap.first == tap.second || tap.second_weight == 0) tap = {tap.first, tap.first, 0};
        if (tap.second_weight == 256) tap = {tap.second, tap.second, 0};
        taps[static_cast<std::size_t>(out)] = tap;
    }
    return taps;
}

}  // namespace window
