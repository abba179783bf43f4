// The window and what it shows: the game's 640 by 480 picture, scaled as scaling.h says and
// centred between black bars. Each present redraws only what changed since the last one,
// straight into the window's own pixels, so that it costs little even where no graphics card
// helps.
#pragma once

#include <SDL_rect.h>
#include <SDL_video.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/changed_areas.h"
#include "platform/picture.h"
#include "window/scaling.h"

namespace window {

// The size of the window at start: twice the picture where the desktop has room, else once.
SDL_Point initial_window_size(const SDL_Rect& usable_desktop);

class Video {
public:
    Video() = default;
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video();

    // Opens the window, `size` large (or as initial_window_size chooses when it is 0 by 0) and
    // in full screen when `fullscreen`. False when there is no display to open it on; `error()`
    // says why.
    bool open(SDL_Point size, bool fullscreen, Fit fit);
    const std::string& error() const { return error_; }

    // Puts `picture` on the display: what changed since the last one, or `everything` (after
    // the window was exposed or resized). Never waits for the display's refresh.
    void present(const platform::Picture& picture, bool everything);
    // Shows the last picture again, all of it.
    void repaint();
    void toggle_fullscreen();
    bool fullscreen() const;
    // The window was resized to `size` (by the player, or by going to or from full screen).
    void note_resized(SDL_Point size);
    // The window's size out of full screen as the player made it; as asked at open (0 by 0 for
    // the automatic size) while it has that size.
    SDL_Point windowed_size() const { return windowed_size_; }

    // How often the display can show a new picture.
    std::int64_t refresh_interval_us() const;

private:
    // Draws `areas` of `shown_` (picture coordinates) into the window and hands them over.
    void draw(const std::vector<platform::Area>& areas, bool clear_bars);
    // The part of the window that `area` of the picture, placed at `target`, shows in.
    SDL_Rect output_of(const platform::Area& area, const SDL_Rect& target) const;
    // Fills scaled_row_ with the output row `row` from output column `first_column` on.
    void scale_row(const Tap& row, int first_column, const std::uint32_t (&colours)[16]);

    std::string error_;
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Point requested_size_{0, 0};
    SDL_Point opened_size_{0, 0};
    SDL_Point windowed_size_{0, 0};
    platform::Picture shown_;
    Fit fit_ = Fit::sharp;
    SDL_Rect target_{0, 0, 0, 0};  // where the picture is in the window, for these taps
    std::vector<Tap> column_taps_, row_taps_;
    std::vector<std::uint32_t> scaled_row_;
};

}  // namespace window
