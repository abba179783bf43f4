// The window and what it shows: the game's 640 by 480 picture, scaled as scaling.h says and
// centred between black bars, by the graphics card where the player's choice and the machine
// allow (renderer_choice.h), else on the processor.
#pragma once

#include <SDL_rect.h>
#include <SDL_video.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/drawing/picture.h"
#include "window/presentation/picture_backend.h"
#include "window/settings/settings.h"

namespace window {

class Video {
public:
    Video() = default;
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video();

    // Opens the window, `size` large (or as initial_window_size chooses when it is 0 by 0) but
    // whole on the desktop (window_placement.h), and in full screen when `fullscreen`, the
    // picture drawn as `renderer` asks. False when there
    // is no display to open it on; `error()` says why.
    bool open(SDL_Point size, bool fullscreen, Fit fit, Renderer renderer);
    const std::string& error() const { return error_; }
    // Why the renderer the player asked for (gpu) could not be had, so that the processor draws;
    // empty when nothing was refused.
    const std::string& renderer_refused() const { return renderer_refused_; }

    // Puts `picture` on the display: what changed since the last one, or `everything` (after
    // the window was exposed or resized). Never waits for the display's refresh.
    void present(const platform::Picture& picture, bool everything);
    // Shows the last picture again, all of it.
    void repaint();
    // The title says whether play stands still because the player is away from the window.
    void show_away(bool away);
    // The title says `state` after the game's name (where a watched replay stands, say); empty:
    // the name alone.
    void show_state(const std::string& state);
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
    bool start_video();
    // The window with SDL's renderer in it, where `renderer` takes the one SDL makes.
    bool open_with_renderer(SDL_Point size, bool fullscreen, Fit fit, Renderer renderer);

    // The title as it stands.
    void retitle();

    std::string error_;
    std::string renderer_refused_;
    std::string state_;
    bool away_ = false;
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<PictureBackend> backend_;  // goes before window_
    SDL_Point requested_size_{0, 0};
    SDL_Point opened_size_{0, 0};
    SDL_Point windowed_size_{0, 0};
    platform::Picture shown_;
};

}  // namespace window
