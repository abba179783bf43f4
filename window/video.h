// The window and what it shows: the game's 640 by 480 picture, scaled by the largest whole
// factor that fits and centred between black bars.
#pragma once

#include <SDL_rect.h>
#include <SDL_render.h>
#include <SDL_video.h>

#include <cstdint>
#include <string>
#include <vector>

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

    // Opens the window. False when there is no display to open it on; `error()` says why.
    bool open();
    const std::string& error() const { return error_; }

    // Puts `picture` on the display. Costs an upload and a copy; never waits for the refresh.
    void present(const platform::Picture& picture);
    // Shows the last picture again, after the window was exposed or resized.
    void repaint();
    void toggle_fullscreen();

    // How often the display can show a new picture.
    std::int64_t refresh_interval_us() const;

private:
    void upload();
    void draw();

    std::string error_;
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<std::uint32_t> argb_;
    bool fullscreen_ = false;
};

}  // namespace window
