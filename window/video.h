// The window and what it shows: the game's 640 by 480 picture, scaled by the largest whole
// factor that fits and centred between black bars. Each present redraws only what changed
// since the last one, straight into the window's own pixels, so that it costs little even
// where no graphics card helps.
#pragma once

#include <SDL_rect.h>
#include <SDL_video.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/changed_areas.h"
#include "platform/picture.h"

namespace window {

// Where the picture goes in an output of `width` by `height` pixels.
SDL_Rect letterbox(int width, int height);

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
    bool open(SDL_Point size, bool fullscreen);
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

    std::string error_;
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Point requested_size_{0, 0};
    SDL_Point opened_size_{0, 0};
    SDL_Point windowed_size_{0, 0};
    platform::Picture shown_;
    std::vector<std::uint32_t> scaled_row_;
};

}  // namespace window
