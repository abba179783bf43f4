/*
 * Opens the game's window, picks the backend that draws into it and keeps the last picture given.
 * open() starts SDL's video, tries a renderer where one is wanted, and otherwise falls back to
 * drawing on the processor in a fresh window. After that, present() passes on only what differs
 * from shown_, while repaint() draws shown_ again in full. Title, full screen and window size are
 * tracked beside this, and drawing needs a successful open() first.
 */
#include "window/presentation/video.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/hosting/run/changed_areas.h"
#include "window/presentation/renderer_backend.h"
#include "window/presentation/renderer_choice.h"
#include "window/presentation/surface_backend.h"
#include "window/presentation/video_drivers.h"
#include "window/presentation/window_icon.h"
#include "window/presentation/window_placement.h"
#include "window/program/display_lost.h"
#include "window/program/display_wait.h"

namespace window {

namespace {

using platform::screen_height;
using platform::screen_width;

constexpr const char* title = "QUORBINEX";
constexpr const char* away_title = "QUORBINEX (frozen while away)";
constexpr std::int64_t fallback_refresh_hz = 60;

SDL_Window* create_window(const char* name, SDL_Point size, bool fullscreen, std::uint32_t flags) {
    const SDL_Point at = initial_window_position(size, usable_desktop(nullptr));
    return SDL_CreateWindow(name, at.x, at.y, size.x, size.y,
                            SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) | flags);
}

}  // namespace

Video::~Video() {
    // The backend may hold a renderer tied to the window, so it goes first, then the window, then
    // SDL's video, which is shut down only if it was started.
    backend_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Video::start_video() {
    const DisplayEnvironment environment = display_environment();
    std::vector<std::string_view> compiled;
    for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index)
        compiled.emplace_back(SDL_GetVideoDriver(index));
    // No value leaves the choice of driver to SDL; an empty list means none can work, and the
    // start ends here with a reason.
    if (const auto drivers = display_drivers(compiled, environment)) {
        if (drivers->empty()) {
            error_ = no_display_reason(environment, "");
            return false;
        }
        // SDL reads this hint while starting video, so it has to be set before the call below.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers->c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = no_display_reason(environment, SDL_GetError());
        return false;
    }
    started_ = true;
    // On X11 the window's pixels go to the server in shared memory, only the changed areas. A
    // texture in between (SDL's choice where OpenGL exists) would send the whole window every
    // time, and on a machine without a graphics card render it in software as well.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return true;
}

bool Video::open(SDL_Point size, bool fullscreen, Fit fit, Renderer renderer) {
    if (!start_video()) return false;
    // Keeps the size as asked for, before defaults and fitting change it; note_resized() falls
    // back on it.
    requested_size_ = windowed_size_ = size;
    const SDL_Rect desktop = usable_desktop(nullptr);
    const SDL_Point wanted = size.x > 0 && size.y > 0 ? size : initial_window_size(desktop);
    size = fitted_window_size(wanted, desktop, {0, decoration_allowance});
    // Both ways of saying no to a renderer end here with window_ still unset, so the processor's
    // path makes its own window.
    if (!try_renderer(renderer, has_graphics_device()) ||
        !open_with_renderer(size, fullscreen, fit, renderer)) {
        window_ = create_window(title, size, fullscreen, 0);
        // Asking for the surface now turns a failure into an error from open();
        // SurfaceBackend::draw() would just return without drawing.
        if (!window_ || !SDL_GetWindowSurface(window_)) {
            error_ = SDL_GetError();
            return false;
        }
        backend_ = std::make_unique<SurfaceBackend>(window_, fit);
    }
    set_window_icon(window_);
    watch_for_display_loss(window_);
    wait_on_window_connection(window_);
    keep_window_on_desktop(window_, wanted);
    // The size SDL really gave, which may differ from the one requested; note_resized() compares
    // against it.
    SDL_GetWindowSize(window_, &opened_size_.x, &opened_size_.y);
    if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
    // Black until the game's first picture.
    shown_.pixels.fill(0);
    SDL_StartTextInput();
    repaint();
    return true;
}

bool Video::open_with_renderer(SDL_Point size, bool fullscreen, Fit fit, Renderer renderer) {
    // Hidden and untitled until the renderer is taken: making one may make the window anew
    // (with OpenGL), and a window given up for the processor's path is never seen, not even in
    // a list of the desktop's windows. High DPI: a scaled desktop (Wayland's) gives the
    // renderer all of the screen's pixels.
    SDL_Window* window = create_window("", size, fullscreen, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    std::string why = window ? "" : SDL_GetError();
    auto backend = window ? RendererBackend::make(window, fit, why) : nullptr;
    // window_ and backend_ are set only once the renderer is accepted, so a refusal leaves nothing
    // to undo in the members.
    if (backend && use_renderer(renderer, backend->facts())) {
        window_ = window;
        backend_ = std::move(backend);
        SDL_SetWindowTitle(window_, title);
        SDL_ShowWindow(window_);
        return true;
    }
    // The renderer must be gone before the window it draws into.
    backend.reset();
    if (window) SDL_DestroyWindow(window);
    // With gpu chosen, use_renderer() takes any backend, so this is reached only when the window
    // or the backend could not be made, and `why` was filled from SDL's error.
    if (renderer == Renderer::gpu) renderer_refused_ = why;
    return false;
}

void Video::present(const platform::Picture& picture, bool everything) {
    // The comparison needs the previous picture, so it comes before shown_ is overwritten. An
    // unchanged picture gives no areas and costs no drawing.
    const std::vector<platform::Area> changed =
        everything ? std::vector{platform::whole_picture} : platform::changed_areas(shown_, picture);
    if (changed.empty()) return;
    shown_ = picture;
    backend_->draw(shown_, changed, everything);
}

void Video::repaint() { backend_->draw(shown_, {platform::whole_picture}, true); }

void Video::show_away(bool away) {
    away_ = away;
    retitle();
}

void Video::show_state(const std::string& state) {
    if (state == state_) return;
    state_ = state;
    retitle();
}

void Video::retitle() {
    if (!window_) return;
    // Being away wins over the state, but state_ is kept and its title returns when the player
    // does.
    const std::string text = away_            ? away_title
                             : state_.empty() ? title
                                              : std::string(title) + " - " + state_;
    SDL_SetWindowTitle(window_, text.c_str());
}

void Video::toggle_fullscreen() {
    // Read before the switch, which changes the flag that fullscreen() looks at.
    const bool was_fullscreen = fullscreen();
    SDL_SetWindowFullscreen(window_, was_fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(was_fullscreen ? SDL_ENABLE : SDL_DISABLE);
    // The output has a new size, so the picture is placed afresh and the bars are drawn with it.
    repaint();
}

// In SDL 2 this constant includes the bit for plain full screen, so either kind counts.
bool Video::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Video::note_resized(SDL_Point size) {
    // Full-screen sizes are ignored, so windowed_size_ still holds the window's own size on the
    // way back.
    if (fullscreen()) return;
    // A report of the opening size is not taken as the player's choice. If 1280 by 960 was
    // requested and the window opened at 1024 by 700, a report of 1024 by 700 keeps 1280 by 960,
    // while 900 by 700 is stored as it is.
    windowed_size_ = size.x == opened_size_.x && size.y == opened_size_.y ? requested_size_ : size;
}

std::int64_t Video::refresh_interval_us() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const std::int64_t hz =
        SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : fallback_refresh_hz;
    return 1'000'000 / hz;
}

}  // namespace window
