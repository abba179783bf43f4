/*
 * Turns SDL's controller events into the codes the keyboard gives, so what reads the queue need
 * not know a pad from a key. Buttons are typed once as they go down; the D-pad and left stick go
 * through `repeat_`, which keeps typing while a direction is held. All pads share that one repeat,
 * so a held direction is known by a number made of pad and direction. `open` must come first, and
 * `handle` then keeps the table of open pads in step with what is plugged in.
 */
#include "window/input/gamepads.h"

#include <SDL.h>

#include <optional>

namespace window {

namespace {

// A stick counts as pushed past about half way, and as back only near the middle, so that a
// stick held near the threshold does not chatter.
constexpr int stick_pushed = 16000;
constexpr int stick_back = 8000;

// Only for keys that `key_for_scancode` has: the result is dereferenced unchecked.
platform::Key scancode_key(SDL_Scancode scancode) { return *key_for_scancode(scancode, KMOD_NONE); }
// The text must hold at least one character of code page 437, or `front` has nothing to read.
platform::Key text_key(const char* text) { return {false, codes_for_text(text).front()}; }

// The keys of the buttons that do not repeat.
std::optional<platform::Key> button_key(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return scancode_key(SDL_SCANCODE_RETURN);
        case SDL_CONTROLLER_BUTTON_B:
            return scancode_key(SDL_SCANCODE_ESCAPE);
        case SDL_CONTROLLER_BUTTON_START:
            return text_key("p");
        case SDL_CONTROLLER_BUTTON_BACK:
            return text_key("d");
        default:
            return std::nullopt;
    }
}

}  // namespace

// The pads are closed while the subsystem still runs, and it is left only if `open` did start it.
Gamepads::~Gamepads() {
    for (const auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::open() { started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

bool Gamepads::handle(const SDL_Event& event, std::int64_t now_us, platform::KeyQueue* keys) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is the device index here; every later event names the pad's instance.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const SDL_JoystickID pad = event.cdevice.which;
            // Division undoes `source`: with 4 directions, pad 2's `stick_up` is 2 * 4 + 2 = 10,
            // and 10 / 4 is 2 again. Without this the repeat would go on, as an unplugged pad may
            // send no release.
            repeat_.release_if([&](int held) { return held / directions == pad; });
            stick_.erase(pad);
            if (const auto found = pads_.find(pad); found != pads_.end()) {
                SDL_GameControllerClose(found->second);
                pads_.erase(found);
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            const SDL_JoystickID pad = event.cbutton.which;
            const Uint8 button = event.cbutton.button;
            if (button == SDL_CONTROLLER_BUTTON_DPAD_UP || button == SDL_CONTROLLER_BUTTON_DPAD_DOWN) {
                const bool up = button == SDL_CONTROLLER_BUTTON_DPAD_UP;
                const int held = source(pad, up ? dpad_up : dpad_down);
                if (down)
                    repeat_.press(held, scancode_key(up ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN), now_us, keys);
                else
                    repeat_.release(held);
            } else if (down) {
                if (const auto key = button_key(button)) type(*key, keys);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stick_moved(event.caxis.which, event.caxis.value, now_us, keys);
            return true;
        default:
            return false;
    }
}

// Between the two thresholds the old position stands: -17000 presses Up, -12000 keeps it, -7999
// lets go. A jump from -20000 to 20000 releases Up and presses Down in one call.
void Gamepads::stick_moved(SDL_JoystickID pad, int value, std::int64_t now_us, platform::KeyQueue* keys) {
    int& position = stick_[pad];
    const int now = value <= -stick_pushed ? -1 : value >= stick_pushed ? 1 : position;
    const int settled = (value > -stick_back && value < stick_back) ? 0 : now;
    // Motion events come in streams; pressing again for each would type a key every time and
    // restart the delay.
    if (settled == position) return;
    // Must run before `position` changes, since the old direction names the source to release.
    if (position != 0) repeat_.release(source(pad, position < 0 ? stick_up : stick_down));
    position = settled;
    if (position != 0)
        repeat_.press(source(pad, position < 0 ? stick_up : stick_down),
                      scancode_key(position < 0 ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN), now_us, keys);
}

}  // namespace window
