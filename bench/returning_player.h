// A player who keeps the box level with the ball, so that most balls come back and a game runs
// for thousands of frames; whenever a game is lost it takes the game-over screen and the menu
// with Enter and plays again. It counts the frames of play by watching the ball move, which
// costs nothing per platform call.
#pragma once

#include <algorithm>
#include <cstdint>

#include "game/game.h"
#include "platform/hosting/run/idle_host.h"

namespace bench {

// Thrown when the wanted number of frames has been played.
struct EnoughFrames {};

class ReturningPlayer final : public platform::IdleHost {
public:
    explicit ReturningPlayer(std::int64_t frames_wanted) : frames_wanted_(frames_wanted) {}

    std::int64_t frames() const { return frames_; }
    std::int64_t games() const { return games_; }

    // The play loop polls once a frame, after the ball has moved, so a new position means a new
    // frame and the key pushed now is the one the frame takes.
    void pump_keys(platform::KeyQueue& queue) override {
        if (game::x == last_x_ && game::y == last_y_) return;
        last_x_ = game::x;
        last_y_ = game::y;
        if (++frames_ > frames_wanted_) throw EnoughFrames{};
        if (!queue.empty()) return;
        const int target = std::clamp(game::y - box_height / 2, highest_top, lowest_top);
        if (game::by > target + box_step / 2) {
            queue.push(up);
        } else if (game::by < target - box_step / 2) {
            queue.push(down);
        }
    }

    // Only the menu and the game-over screen wait for a key here: Enter suits both. The first
    // wait after frames of play is a game's end.
    void wait_for_key(platform::KeyQueue& queue) override {
        if (frames_ != frames_at_last_wait_) ++games_;
        frames_at_last_wait_ = frames_;
        queue.push(enter);
    }

private:
    static constexpr int box_height = 60;
    static constexpr int box_step = 12;
    static constexpr int highest_top = 1;
    static constexpr int lowest_top = 421;
    static constexpr platform::Key up = platform::plain_key('H');
    static constexpr platform::Key down = platform::plain_key('P');
    static constexpr platform::Key enter = platform::plain_key(13);

    std::int64_t frames_wanted_;
    std::int64_t frames_ = 0;
    std::int64_t games_ = 0;
    std::int64_t frames_at_last_wait_ = 0;
    // x and y as the game starts them, before the first game.
    std::int16_t last_x_ = 0;
    std::int16_t last_y_ = 0;
};

}  // namespace bench
