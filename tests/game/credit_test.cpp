// The credits screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/drawing/text.h"
#include "tests/game/call_outline.h"
#include "tests/game/game_run.h"

namespace game_test {
namespace {

constexpr const char* address = "zorvik@example.com";

// Down to CREDITS, Enter; the key is pressed long before the credits read it.
struct Credits : ::testing::Test {
    // One recorded run serves the tests of this suite, which only read it.
    static void SetUpTestSuite() {
        // The predicate holds at the wipe's 320th delay: 5300 ms to the credits' start plus 18288
        // ms to the key make 23588, and 319 delays of 8 ms have passed, so the time is 26140 ms.
        run = new GameRecord(run_game(RunSettings{"P enter @20000 space", 0, [](const Call& call) {
                                                      // half way through the wipe
                                                      return call.is("delay", {8}) &&
                                                             call.t_ms() == 23588 + 319 * 8;
                                                  }}));
        // The credits make two calls before srand, setcolor and time, and the outline starts with
        // them.
        start = run->find("srand").at(0) - 2;
        // The menu reads the first two codes, so the third getch is the one in the credits.
        key = run->find("getch").at(2);
    }
    static void TearDownTestSuite() { delete run; }
    static GameRecord* run;
    static std::size_t start, key;
};
GameRecord* Credits::run = nullptr;
std::size_t Credits::start = 0, Credits::key = 0;

TEST_F(Credits, CurtainCirclesTextsBandAddressKeyAndWipe) {
    // Seeded with 5, the generator's first value is 1731 and its 638th 281: the curtain's edges
    // run up to 99 pixels ahead of the line, from 0 + 31 to 637 + 81.
    const std::vector<OutlinePart> outline = {
        "setcolor(7)",
        "time(0)",
        "srand(5)",
        Rounds{638,
               {"rand()", "rectangle(1,1,31,478)", "delay(10)"},
               {"rand()", "rectangle(1,1,718,478)", "delay(10)"}},
        Rounds{638, {"circle(638,388,8)", "delay(8)"}, {"circle(1,388,8)", "delay(8)"}},
        "setcolor(1)",
        "settextstyle(3,0,3)",
        "outtextxy(20,370,created by,)",
        "setcolor(7)",
        Rounds{638, {"circle(0,418,8)", "delay(8)"}, {"circle(637,418,8)", "delay(8)"}},
        "setcolor(1)",
        "settextstyle(3,0,3)",
        "outtextxy(538,400,...zorvik)",
        "delay(200)",
        "settextstyle(4,0,0)",
        "setfillstyle(1,7)",
        Rounds{100, {"fillellipse(319,264,0,20)", "delay(15)"}, {"fillellipse(319,264,198,20)", "delay(15)"}},
        std::string("outtextxy(186,239,") + address + ")",
        "getch()=32",
        "setcolor(8)",
        Rounds{638, {"rectangle(1,1,0,478)", "delay(8)"}, {"rectangle(1,1,637,478)", "delay(8)"}},
        "setcolor(3)",
        "cleardevice()",  // the menu again
    };
    const std::vector<std::string> drawn = run->drawing(start, run->calls.size());
    EXPECT_EQ(outline_mismatch(drawn, outline), "");
    // The outline compares values only in the first and last rounds, so this loop checks the lead
    // of each curtain line: right edge minus line index, 31 for the first. It stops after 638
    // rectangles, before those of the wipe.
    std::size_t line = 0;
    for (std::size_t k = start; line < 638; ++k) {
        if (run->calls[k].op != "rectangle") continue;
        const int ahead = run->calls[k].num(2) - static_cast<int>(line++);
        ASSERT_TRUE(ahead >= 0 && ahead <= 99) << "curtain line " << line << " is " << ahead << " ahead";
    }
}

TEST_F(Credits, WaitsAsLongAsItsLoopsSayAndTheKeyShortensNothing) {
    // the curtain 6.38 s, the two lines of circles 5.104 s each, 0.2 s, the band 1.5 s
    EXPECT_EQ(run->calls[key].t_ms() - run->calls[start].t_ms(), 18288);
    EXPECT_EQ(run->calls[key].t_ms(), 5300 + 18288);
    const auto clears = run->find("cleardevice");
    // The last cleardevice is the menu's, right after the wipe: 638 rounds of 8 ms make 5104.
    EXPECT_EQ(run->calls[clears.back()].t_ms() - run->calls[key].t_ms(), 5104);  // the wipe
}

TEST_F(Credits, TheWipeHalfWayCoversTheLeftHalfOnly) {
    ASSERT_EQ(run->snaps.size(), 1u);
    const platform::Picture& shown = *run->snaps.front().picture;
    for (int y : {1, 100, 264, 418, 478}) {
        // A rectangle is only an outline, but each round moves its right edge one column on, so
        // right edges 0 to 319 have painted the left half by now.
        for (int x = 0; x <= 319; ++x) ASSERT_EQ(shown.at(x, y), 8) << x << ',' << y;
    }
    // right of the edge the band and the first circle line still show
    EXPECT_EQ(shown.at(505, 264), 7);
    EXPECT_EQ(shown.at(500, 388), 7);
}

TEST(CreditsText, AddressLiesInsideTheBandAndIsCentredOnIt) {
    const platform::TextBounds bounds = platform::text_bounds(
        319 - 133, 239, address, {platform::font_gothic, platform::horizontal_direction, 0});
    ASSERT_FALSE(bounds.empty);
    // The band's last ellipse is centred on 319,264 with radii 198 and 20, so it spans 121 to 517
    // across and 244 to 284 down.
    EXPECT_GE(bounds.left, 121);
    EXPECT_LE(bounds.right, 517);
    EXPECT_GE(bounds.top, 244);
    EXPECT_LE(bounds.bottom, 284);
    // left + right is twice the text's middle, so the bound of 16 allows it 8 pixels either side
    // of 319.
    EXPECT_LE(std::abs((bounds.left + bounds.right) - 2 * 319), 2 * 8);
}

struct Visits {
    const char* keys;
    bool same_curtain;
};

class TwoVisits : public ::testing::TestWithParam<Visits> {};

// Each visit seeds from the clock's low 16 bits: 65536 seconds apart the seed is the same again.
TEST_P(TwoVisits, DrawTheSameCurtainOnlyWithTheSameSeed) {
    const GameRecord run = run_game(GetParam().keys);
    const auto seeds = run.find("srand");
    ASSERT_EQ(seeds.size(), 2u);
    std::vector<std::string> curtains[2];
    for (int visit = 0; visit < 2; ++visit) {
        // srand comes before the curtain, so the first 638 rectangles after it are the curtain's
        // and the wipe's are left out.
        for (std::size_t k = seeds[static_cast<std::size_t>(visit)]; curtains[visit].size() < 638; ++k) {
            if (run.calls[k].op == "rectangle") curtains[visit].push_back(run.calls[k].brief());
        }
    }
    EXPECT_EQ(run.calls[seeds[0]].num(0) == run.calls[seeds[1]].num(0), GetParam().same_curtain);
    EXPECT_EQ(curtains[0] == curtains[1], GetParam().same_curtain);
}

// In the first script the second visit starts at 65541 s, and 65541 - 65536 is 5, the seed of the
// first visit at 5.3 s.
INSTANTIATE_TEST_SUITE_P(Clock, TwoVisits,
                         ::testing::Values(Visits{"P enter @30000 space @65541300 enter +30000 space", true},
                                           Visits{"P enter @30000 space enter +30000 space", false}));

}  // namespace
}  // namespace game_test
