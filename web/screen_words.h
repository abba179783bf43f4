// What a sighted player learns from the screen, in words for a screen reader: which screen is
// showing (loading, the menu with its chosen item, play, paused, game over with the score, the
// credits, a line at a time as each is drawn), read from what the game draws and said only when
// it changes, never once a frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/trace.h"

namespace web {

class ScreenWords final : public platform::Tracer {
public:
    // `say` receives the words for each new screen, and whether any key goes on from that screen
    // (paused, game over, the credits); every call goes on to `next`, if given.
    explicit ScreenWords(std::function<void(std::string_view words, bool any_key)> say,
                         platform::Tracer* next = nullptr);

    void record(const platform::TraceCall& call) override;

private:
    void drawn_text(int y, std::string_view text);
    void framed(int top);
    void printed(std::string_view text);
    void say(std::string_view words, bool any_key = false);

    struct Label {
        int y;
        std::string text;
    };

    std::function<void(std::string_view, bool)> say_;
    platform::Tracer* next_;
    std::string said_;
    // The menu's items as drawn, until the frame around the chosen one.
    std::vector<Label> menu_;
    std::string score_;
    bool in_credits_ = false;
};

}  // namespace web
