// Gamepads: the repeat of a held direction on a clock the test sets, and a pad on SDL's virtual
// joystick driving the window's key queue, on SDL's dummy video and audio drivers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/scan_codes.h"
#include "window/input/pad_repeat.h"
#include "window/program/event_loop.h"

namespace window {
namespace {

std::vector<int> drain(platform::KeyQueue& keys) {
    std::vector<int> codes;
    while (auto code = keys.pop()) codes.push_back(*code);
    return codes;
}

const platform::Key down{true, platform::scan::down};
const platform::Key up{true, platform::scan::up};

TEST(PadRepeat, AHeldDirectionTypesAtOnceThenAfterTheDelayAtTheRate) {
    PadRepeat repeat;
    platform::KeyQueue keys;
    EXPECT_EQ(repeat.next_due_us(), PadRepeat::never);
    repeat.press(1, down, 1'000'000, &keys);
    EXPECT_EQ(drain(keys), (std::vector{0, 80}));
    repeat.type_due(1'499'999, &keys);
    EXPECT_EQ(drain(keys), std::vector<int>{});
    EXPECT_EQ(repeat.next_due_us(), 1'500'000);
    repeat.type_due(1'500'000, &keys);
    EXPECT_EQ(drain(keys), (std::vector{0, 80}));
    EXPECT_EQ(repeat.next_due_us(), 1'533'333);
    // A wait that woke late types one repeat, not the ones it missed.
    repeat.type_due(2'000'000, &keys);
    EXPECT_EQ(drain(keys), (std::vector{0, 80}));
    EXPECT_EQ(repeat.next_due_us(), 2'033'333);
    repeat.release(1);
    EXPECT_EQ(repeat.next_due_us(), PadRepeat::never);
    repeat.type_due(3'000'000, &keys);
    EXPECT_EQ(drain(keys), std::vector<int>{});
}

TEST(PadRepeat, OnlyTheDirectionPressedLastRepeatsAndAPadThatGoesLetsGo) {
    PadRepeat repeat;
    platform::KeyQueue keys;
    repeat.press(1, down, 0, &keys);
    repeat.press(2, up, 100'000, &keys);
    EXPECT_EQ(drain(keys), (std::vector{0, 80, 0, 72}));
    repeat.release(1);  // not the one repeating
    repeat.type_due(600'000, &keys);
    EXPECT_EQ(drain(keys), (std::vector{0, 72}));
    repeat.release_if([](int source) { return source == 2; });
    EXPECT_EQ(repeat.next_due_us(), PadRepeat::never);
}

class VirtualPad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL passes a pad's events on only to a window with the keyboard's focus, which the
        // dummy driver's window never has.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    }

    void SetUp() override {
        ASSERT_TRUE(window.open()) << window.error();
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        settle();
    }

    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        settle();
    }

    // Lets the window take in what SDL has to say, without waiting for a repeat.
    void settle() {
        for (int i = 0; i < 3; ++i) window.handle_events(&keys);
    }

    void button(SDL_GameControllerButton which, bool pressed) {
        SDL_JoystickSetVirtualButton(joystick, which, pressed ? 1 : 0);
        settle();
    }

    void stick(Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, value);
        settle();
    }

    MonotonicClock clock;
    EventLoop window{clock, "gamepad_test"};
    platform::KeyQueue keys;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPad, ButtonsGiveTheGamesKeys) {
    struct Case {
        SDL_GameControllerButton button;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {0, 72}}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {0, 80}},
        {SDL_CONTROLLER_BUTTON_A, {13}},          {SDL_CONTROLLER_BUTTON_B, {27}},
        {SDL_CONTROLLER_BUTTON_START, {112}},     {SDL_CONTROLLER_BUTTON_BACK, {100}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},  // no key of the game's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        button(c.button, true);
        button(c.button, false);
        EXPECT_EQ(drain(keys), c.codes);
    }
}

TEST_F(VirtualPad, TheLeftStickGivesUpAndDownPastHalfWay) {
    stick(-30000);
    EXPECT_EQ(drain(keys), (std::vector{0, 72}));
    stick(-12000);  // still pushed: nothing new
    stick(0);
    stick(10000);  // not yet past half way
    EXPECT_EQ(drain(keys), std::vector<int>{});
    stick(32767);
    EXPECT_EQ(drain(keys), (std::vector{0, 80}));
}

TEST_F(VirtualPad, APadThatGoesAwayWhileHeldLeavesNoKeyRepeating) {
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    EXPECT_EQ(drain(keys), (std::vector{0, 80}));
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    settle();
    // Past the repeat's delay: a key still held would have repeated by now.
    window.wait(clock.now_us() + PadRepeat::delay_us + 100'000, &keys, false);
    EXPECT_EQ(drain(keys), std::vector<int>{});
}

}  // namespace
}  // namespace window
