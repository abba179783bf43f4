// Gamepads through SDL's game controller API, plugged in before or during the game: the D-pad
// and the left stick give Up and Down, repeating while held; the south button Enter, the east
// button Esc, Start p and Back d.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <cstdint>
#include <map>

#include "platform/key_queue.h"
#include "window/input/pad_repeat.h"

namespace window {

class Gamepads {
public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    // Starts SDL's game controllers; without them the game simply has no pads.
    void open();

    // Answers a controller event; false for any other event.
    bool handle(const SDL_Event& event, std::int64_t now_us, platform::KeyQueue* keys);
    // Types the repeats of held directions due by `now_us`.
    void type_due(std::int64_t now_us, platform::KeyQueue* keys) { repeat_.type_due(now_us, keys); }
    std::int64_t next_repeat_us() const { return repeat_.next_due_us(); }

private:
    enum Direction { dpad_up, dpad_down, stick_up, stick_down, directions };
    static int source(SDL_JoystickID pad, Direction direction) { return pad * directions + direction; }
    void stick_moved(SDL_JoystickID pad, int value, std::int64_t now_us, platform::KeyQueue* keys);

    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<SDL_JoystickID, int> stick_;  // -1 up, 0 in the middle, 1 down
    PadRepeat repeat_;
};

}  // namespace window
