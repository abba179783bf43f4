// The game-over screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/call_outline.h"
#include "tests/game/game_run.h"
#include "tests/game/play_frames.h"

namespace game_test {
namespace {

// START, the first ball missed; the space (pressed during the rings) ends the screen.
struct GameOver : ::testing::Test {
    static void SetUpTestSuite() {
        // pictures at the game over's first wait and at its key
        bool in_game_over = false, first_wait_seen = false;
        run = new GameRecord(run_game(RunSettings{"enter @9000 space", 0, [&](const Call& call) {
                                                      if (call.is("setcolor", {3}) && call.t_ms() > 6000)
                                                          in_game_over = true;
                                                      if (!in_game_over) return false;
                                                      if (call.op == "delay" && !first_wait_seen) {
                                                          first_wait_seen = true;
                                                          return true;
                                                      }
                                                      if (call.op != "getch") return false;
                                                      in_game_over = false;
                                                      return true;
                                                  }}));
        const auto all = games(*run);
        start = all.at(0).next;
        const auto reads = run->find("getch");
        key = reads.at(1);
    }
    static void TearDownTestSuite() { delete run; }
    static GameRecord* run;
    static std::size_t start, key;
};
GameRecord* GameOver::run = nullptr;
std::size_t GameOver::start = 0, GameOver::key = 0;

TEST_F(GameOver, RingsThenBandThenTheWordsThenAKey) {
    // the rings grow 3 pixels a step until the last, of radius 402, lies wholly off the screen
    const std::vector<OutlinePart> outline = {
        "setcolor(3)",
        Rounds{135, {"circle(319,239,0)", "delay(15)"}, {"circle(319,239,402)", "delay(15)"}},
        "setfillstyle(1,7)",
        Rounds{100, {"fillellipse(319,219,0,20)", "delay(15)"}, {"fillellipse(319,219,297,20)", "delay(15)"}},
        "setcolor(1)",
        "settextstyle(4,0,0)",
        "outtextxy(239,199,GAME OVER)",
        "delay(400)",
        "getch()=32",
    };
    const std::vector<std::string> drawn = run->drawing(start, key + 1);
    EXPECT_EQ(outline_mismatch(drawn, outline), "");
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "getch()=32"), 1);  // the outline ends with the screen
    // the rings 2.025 s, the band 1.5 s, 0.4 s: the key, pressed long before, shortens nothing
    EXPECT_EQ(run->calls[key].t_ms() - run->calls[start].t_ms(), 3925);
    EXPECT_EQ(run->calls.at(key + 1).brief(), "cleardevice()");  // the menu
}

// Every corner of the screen lies within 400 pixels of the centre (319,239): the rings stop at
// the first that misses the screen altogether, the band before it reaches the border.
TEST_F(GameOver, RingsGrowPastTheCornersAndTheBandStaysInsideTheBorder) {
    std::vector<int> radii, half_widths;
    for (std::size_t k = start; k < key; ++k) {
        const Call& call = run->calls[k];
        if (call.op == "circle") radii.push_back(call.num(2));
        if (call.op == "fillellipse") half_widths.push_back(call.num(2));
    }
    ASSERT_GE(radii.size(), 2u);
    ASSERT_FALSE(half_widths.empty());
    for (std::size_t k = 1; k < radii.size(); ++k) EXPECT_EQ(radii[k] - radii[k - 1], 3);
    const auto reaches_screen = [](int radius) {
        const int corners[][2] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}};
        for (const auto& corner : corners) {
            const int dx = corner[0] - 319, dy = corner[1] - 239;
            if (dx * dx + dy * dy >= radius * radius) return true;
        }
        return false;
    };
    EXPECT_FALSE(reaches_screen(radii.back()));
    EXPECT_TRUE(reaches_screen(radii[radii.size() - 2]));
    for (std::size_t k = 1; k < half_widths.size(); ++k) EXPECT_EQ(half_widths[k] - half_widths[k - 1], 3);
    EXPECT_GT(319 - half_widths.back(), 0);
    EXPECT_LT(319 + half_widths.back(), 639);
}

TEST_F(GameOver, DrawsOverPlaysLastPicture) {
    const platform::Picture& before = *run->snaps.front().picture;  // after the ring of radius 0
    const platform::Picture& after = run->snap_at(key);
    int changed = 0;
    for (int y = 0; y < platform::screen_height; ++y) {
        for (int x = 0; x < platform::screen_width; ++x) {
            if (before.at(x, y) == after.at(x, y)) continue;
            ++changed;
            const int colour = after.at(x, y);
            ASSERT_TRUE(colour == 1 || colour == 3 || colour == 7) << x << ',' << y << ": " << colour;
        }
    }
    EXPECT_GT(changed, 0);
    // play's last picture: its border and status line, neither ball nor box
    EXPECT_EQ(before.at(0, 100), 1);
    EXPECT_EQ(before.at(639, 300), 1);
    EXPECT_EQ(lit_cells(before, 2, 1, 80),
              cell_pattern("    * QUORBINEX v1.2 *" + std::string(35, ' ') + "SCORE:  0    SPEED: 1  "));
    EXPECT_EQ(before.colour_at(604, 409), platform::standard_colours[8]);  // erased
    // GAME OVER in blue on the light-grey band
    int blue_in_band = 0;
    for (int y = 199; y <= 239; ++y) {
        for (int x = 239; x < 400; ++x) blue_in_band += after.at(x, y) == 1;
    }
    EXPECT_GT(blue_in_band, 50);
    EXPECT_EQ(after.at(30, 219), 7);
    EXPECT_EQ(after.at(22, 219), 3);  // the band's one cyan outline
}

struct TwoCodes {
    const char* screen;
    const char* keys;
    std::size_t screen_key;  // which getch of the run ends the screen
    int next_code;           // what the menu reads first
};

class ArrowEndsScreen : public ::testing::TestWithParam<TwoCodes> {};

// The screen takes the arrow's 0; the menu takes its second code at once.
TEST_P(ArrowEndsScreen, LeavesTheSecondCodeForTheMenu) {
    const GameRecord run = run_game(GetParam().keys);
    const auto reads = run.find("getch");
    const std::size_t k = GetParam().screen_key;
    ASSERT_GT(reads.size(), k + 1);
    EXPECT_EQ(*run.calls[reads[k]].ret, 0) << GetParam().screen;
    EXPECT_EQ(*run.calls[reads[k + 1]].ret, GetParam().next_code);
    EXPECT_EQ(run.calls[reads[k + 1] + 1].t_us, run.calls[reads[k + 1]].t_us) << "read without waiting";
}

INSTANTIATE_TEST_SUITE_P(Screens, ArrowEndsScreen,
                         ::testing::Values(TwoCodes{"game over", "enter @9000 down", 1, 80},
                                           TwoCodes{"game over", "enter @9000 up", 1, 72},
                                           TwoCodes{"credits", "P enter @30000 up", 2, 72}));

}  // namespace
}  // namespace game_test
