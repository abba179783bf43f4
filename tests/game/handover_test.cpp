// What each screen leaves in force for the next one: the drawing colour, the fill and the text
// style. No screen saves or restores them, and the menu's first border and the pause label are
// drawn with what they find.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tests/game/game_run.h"

namespace game_test {
namespace {

struct Left {
    int colour, fill_style, fill_colour, font, direction, size;
    bool operator==(const Left&) const = default;
};

void PrintTo(const Left& left, std::ostream* out) {
    *out << "colour " << left.colour << ", fill " << left.fill_style << "/" << left.fill_colour << ", text "
         << left.font << "," << left.direction << "," << left.size;
}

Left left_of(const platform::DrawingState& state) {
    return {state.colour,    state.fill_style,     state.fill_colour,
            state.text.font, state.text.direction, state.text.char_size};
}

struct Handover {
    const char* ending;
    const char* keys;
    // The next screen's first call: the `occurrence`-th call of `marker` (from 0), moved by
    // `offset` calls where the marker is the next screen's second call.
    const char* marker;
    std::size_t occurrence;
    int offset;
    Left left;
};

void PrintTo(const Handover& handover, std::ostream* out) { *out << handover.ending; }

class ScreenEnding : public ::testing::TestWithParam<Handover> {};

TEST_P(ScreenEnding, LeavesItsColourFillAndTextStyleToTheNextScreen) {
    const Handover& handover = GetParam();
    std::vector<Left> in_force;  // when each call began
    RunSettings settings;
    settings.keys = handover.keys;
    settings.snap = [&in_force](const Call&) {
        in_force.push_back(left_of(platform::machine().drawing));
        return false;
    };
    const GameRecord run = run_game(std::move(settings));
    ASSERT_EQ(in_force.size(), run.calls.size());

    std::vector<std::size_t> markers;
    for (std::size_t k = 0; k < run.calls.size(); ++k) {
        if (run.calls[k].brief() == handover.marker) markers.push_back(k);
    }
    ASSERT_GT(markers.size(), handover.occurrence) << handover.marker;
    const auto next =
        static_cast<std::size_t>(static_cast<int>(markers[handover.occurrence]) + handover.offset);
    EXPECT_EQ(in_force.at(next), handover.left) << "at " << run.calls.at(next).brief();
}

// Fill 1/15 is the library's default, solid in white; text 2,0,7 is the menu's small font.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenEnding,
    ::testing::Values(
        // the menu's first cleardevice
        Handover{"loading", "", "cleardevice()", 0, 0, {3, 1, 15, 8, 0, 9}},
        // play's setbkcolor (start-up's is the first)
        Handover{"menu into play", "enter", "setbkcolor(8)", 1, 0, {3, 1, 15, 2, 0, 7}},
        // the credits' setcolor(7), just before they read the clock
        Handover{"menu into credits", "down enter", "time(0)", 0, -1, {3, 1, 15, 2, 0, 7}},
        // game over's setcolor(3), just before its first ring
        Handover{"play by a missed ball", "enter", "circle(319,239,0)", 0, -1, {8, 1, 8, 2, 0, 7}},
        // the menu's, after its own and play's
        Handover{"play by Esc", "enter @6000 esc", "cleardevice()", 2, 0, {7, 1, 3, 2, 0, 7}},
        Handover{"game over", "enter @9000 space", "cleardevice()", 2, 0, {1, 1, 7, 4, 0, 0}},
        // the menu's, after its three passes before the credits
        Handover{"credits", "down enter @30000 space", "cleardevice()", 3, 0, {3, 1, 7, 4, 0, 0}}),
    [](const auto& test_info) {
        std::string name = test_info.param.ending;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace game_test
