// The window's answers to its events, on SDL's dummy video and audio drivers: the events are
// pushed as the system would send them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "window/program/event_loop.h"

namespace window {
namespace {

// The static helpers only put events into SDL's own queue. Nothing reaches keys until
// handle_events() or wait() takes the events out, and drain() then empties keys into a list to
// compare.
class WindowEvents : public ::testing::Test {
protected:
    // Set before the first SetUp() opens the window, since SDL picks its drivers when its
    // subsystems start.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void SetUp() override { ASSERT_TRUE(window.open()) << window.error(); }

    static void press(SDL_Scancode scancode, std::uint16_t modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }

    static void type(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // Copies at most one byte less than the array holds; the event starts zeroed, so the text
        // always ends in a NUL.
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }

    static void push_window_event(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&event);
    }

    std::vector<int> drain() {
        std::vector<int> codes;
        while (auto code = keys.pop()) codes.push_back(*code);
        return codes;
    }

    // Declared before window, which is built from it: members are made in this order.
    MonotonicClock clock;
    EventLoop window{clock, "window_events_test"};
    platform::KeyQueue keys;
};

TEST_F(WindowEvents, KeysArriveAsTheGameReadsThem) {
    type("H");
    press(SDL_SCANCODE_UP);
    press(SDL_SCANCODE_RETURN);
    type("d");
    press(SDL_SCANCODE_ESCAPE);
    press(SDL_SCANCODE_A);  // its character comes as text, not by its key
    window.handle_events(&keys);
    // A typed "H" is 72 alone, while the Up key is 0 and then 72; the 0 is what tells them apart.
    // The last press, of A, adds nothing.
    EXPECT_EQ(drain(), (std::vector<int>{72, 0, 72, 13, 100, 27}));
}

TEST_F(WindowEvents, FullscreenTogglesNeverReachTheGame) {
    // Each toggle is pressed twice, so the second press undoes the first.
    press(SDL_SCANCODE_F11);
    press(SDL_SCANCODE_F11);
    press(SDL_SCANCODE_RETURN, KMOD_LALT);
    press(SDL_SCANCODE_RETURN, KMOD_LALT);
    window.handle_events(&keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(window.close_requested());
}

TEST_F(WindowEvents, WithoutAQueueKeysAreAnsweredAndDropped) {
    type("x");
    press(SDL_SCANCODE_DOWN);
    window.handle_events(nullptr);
    // The second call has a queue, so an event that the first one had left behind would show up in
    // it.
    window.handle_events(&keys);
    EXPECT_TRUE(keys.empty());
}

TEST_F(WindowEvents, AWaitForAKeyEndsWithTheKey) {
    window.show(platform::Picture{});
    type("p");
    // Without an end time, only the key can end this wait; if it did not, the test would hang
    // here.
    window.wait(EventLoop::forever, &keys, true);
    EXPECT_EQ(drain(), (std::vector<int>{112}));
}

TEST_F(WindowEvents, ATimedWaitTakesKeysInAndLastsItsTime) {
    const platform::Picture picture;
    window.show(picture);
    const std::int64_t until = clock.now_us() + 30'000;
    type("a");
    push_window_event(SDL_WINDOWEVENT_EXPOSED);
    // With false the key is queued but does not cut the wait short, and neither does the exposed
    // event: all 30 ms must pass.
    window.wait(until, &keys, false);
    EXPECT_GE(clock.now_us(), until);
    EXPECT_EQ(drain(), (std::vector<int>{97}));
}

TEST_F(WindowEvents, TheCloseButtonEndsAnyWait) {
    push_window_event(SDL_WINDOWEVENT_CLOSE);
    window.wait(EventLoop::forever, &keys, true);
    EXPECT_TRUE(window.close_requested());
}

TEST_F(WindowEvents, AQuitRequestEndsAnyWait) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    // Here keys would not end the wait, so the quit request has to.
    window.wait(EventLoop::forever, &keys, false);
    EXPECT_TRUE(window.close_requested());
}

}  // namespace
}  // namespace window
