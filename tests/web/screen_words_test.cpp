// The page's words for a screen reader, from a whole game played on the headless host: each
// screen said once as it comes, the menu's chosen item and the final score with it, the credits
// a line at a time, and which screens any key goes on from.
#include "web/screen_words.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "platform/hosting/replay/key_script.h"
#include "platform/machine.h"
#include "sim/headless_host.h"

namespace {

// The words said, each with whether any key goes on from its screen.
using Said = std::vector<std::pair<std::string, bool>>;

Said words_of_a_game(const std::string& keys) {
    Said said;
    web::ScreenWords words([&](std::string_view line, bool any_key) { said.emplace_back(line, any_key); });
    sim::HostSettings settings;
    settings.keys = platform::parse_key_script(keys).keys;
    settings.until_ms = 600'000;
    sim::HeadlessHost host(std::move(settings));
    platform::attach(host, &words);
    game::reset_state();
    try {
        game::main();
    } catch (const sim::RunEnd&) {
    }
    return said;
}

TEST(ScreenWords, EachScreenIsSaidOnceAsItComes) {
    const std::string menu = " Up and Down choose, Enter takes it.";
    const std::string play = "Playing: Up and Down move the box, p pauses, Esc goes to the menu.";
    const Said expected = {
        {"Loading.", false},
        {"Menu: START." + menu, false},
        {"Menu: CREDITS." + menu, false},
        {"Menu: START." + menu, false},
        {play, false},
        {"Paused: any key plays on.", true},
        {play, false},
        {"Menu: START." + menu, false},
        {"Menu: CREDITS." + menu, false},
        {"Credits.", true},
        {"created by,", true},
        {"...zorvik", true},
        {"zorvik@example.com", true},
        {"Menu: CREDITS." + menu, false},
        {"Menu: START." + menu, false},
        {play, false},
        {"Game over, score 0. Any key goes to the menu.", true},
        {"Menu: START." + menu, false},
        {"Menu: CREDITS." + menu, false},
        {"Menu: EXIT." + menu, false},
    };
    EXPECT_EQ(words_of_a_game("@6000 down up enter +500 p +500 space +500 esc +500 down enter +30000 enter "
                              "+5000 up enter +60000 enter +5000 down down enter"),
              expected);
}

// The score is the status line's last, however it is padded.
TEST(ScreenWords, GameOverSaysTheLastScoreShown) {
    std::vector<std::string> said;
    web::ScreenWords words([&](std::string_view line, bool) { said.emplace_back(line); });
    const platform::TraceValue game_over[] = {240, 200, std::string_view("GAME OVER")};
    for (const std::string_view status : {"  SCORE: 90", "   SCORE:120"}) {
        words.record({platform::TraceTime{}, "printf", {}, std::nullopt, status});
    }
    words.record({platform::TraceTime{}, "outtextxy", game_over, std::nullopt, std::nullopt});
    EXPECT_EQ(said, std::vector<std::string>{"Game over, score 120. Any key goes to the menu."});
}

}  // namespace
