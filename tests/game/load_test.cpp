// Start-up and the loading screen.
#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "tests/game/game_run.h"

namespace game_test {
namespace {

constexpr std::uint8_t lit = 7;  // console text
constexpr std::uint8_t unlit = 0;

// The tests of this suite read one shared run, made once before the first of them. Its key script
// is empty, so the run goes through start-up and loading and ends where the menu waits for a key.
// The one picture is asked for at 2600 ms: each bar step waits 100 ms, so step 26, counted from 0,
// begins its wait at 26 * 100.
struct LoadingRun : ::testing::Test {
    static void SetUpTestSuite() {
        run = new GameRecord(run_game(RunSettings{"", 0, [](const Call& call) {
                                                      // half way: the 27th bar character's wait; the
                                                      // last: the closing 200 ms
                                                      return call.is("delay", {100}) && call.t_ms() == 2600;
                                                  }}));
        const auto clears = run->find("cleardevice");
        // Without a cleardevice the start of the menu becomes the end of the record. Slices up to
        // it then stay in range, and the ASSERT_LT in the timing test reports the absence.
        menu_start = clears.empty() ? run->calls.size() : clears.front();
    }
    static void TearDownTestSuite() { delete run; }
    static GameRecord* run;
    static std::size_t menu_start;
};
GameRecord* LoadingRun::run = nullptr;
std::size_t LoadingRun::menu_start = 0;

// The geometry is read from the game's own globals, which keep their values after the run has
// ended.
TEST_F(LoadingRun, StartUpTakesTheScreenGeometryAndWaitsInTheMenu) {
    EXPECT_EQ(game::midx, 319);
    EXPECT_EQ(game::midy, 239);
    EXPECT_EQ(game::by, 409);
    EXPECT_EQ(game::ch, 1);  // the menu's first pass reduced 3
    ASSERT_GE(run->calls.size(), 3u);
    EXPECT_EQ(run->calls[0].op, "initgraph");
    EXPECT_NE(run->calls[0].brief().find("c:\\gfx"), std::string::npos) << run->calls[0].brief();
    // the geometry is read without a trace, then the background before the loading screen's colour
    EXPECT_EQ(run->drawing(1, 3), (std::vector<std::string>{"setbkcolor(8)", "setcolor(3)"}));
    // With no keys scripted the menu's first getch can't be answered, so the clock stops at the
    // end of loading.
    EXPECT_EQ(run->end->reason, sim::EndReason::waiting_for_key);
    EXPECT_EQ(platform::whole_ms(run->end->at), 5'300);
}

TEST_F(LoadingRun, DrawsBorderTitleWordAndFrameBeforeTheBar) {
    const auto backgrounds = run->find("setbkcolor");
    ASSERT_FALSE(backgrounds.empty());
    // The slice starts after the first setbkcolor, which leaves out initgraph too. The eighth
    // expected call, gotoxy(15,18), already belongs to the bar's first step.
    const std::vector<std::string> head = run->drawing(backgrounds[0] + 1, menu_start);
    const std::vector<std::string> expected = {
        "setcolor(3)",   "rectangle(1,1,638,478)", "settextstyle(8,0,9)",        "outtextxy(30,20,QUORBINEX)",
        "gotoxy(37,18)", "printf:LOADING",         "rectangle(109,269,520,289)", "gotoxy(15,18)"};
    ASSERT_GE(head.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(head.begin(), head.begin() + static_cast<long>(expected.size())),
              expected);
}

TEST_F(LoadingRun, FillsTheBarInFiftyOneStepsAndCountsInTwos) {
    const auto backgrounds = run->find("setbkcolor");
    std::vector<std::string> steps = run->drawing(backgrounds[0] + 1, menu_start);
    // Seven calls come before the bar, from setcolor(3) to the frame's rectangle. What remains is
    // 51 steps of five calls and the closing delay, 256 in all.
    steps.erase(steps.begin(), steps.begin() + 7);
    ASSERT_EQ(steps.size(), 51u * 5 + 1);
    for (int k = 0; k <= 50; ++k) {
        const auto at = steps.begin() + 5 * k;
        // The number is padded on the left to three places: step 5 gives " 10", step 50 gives
        // "100" with nothing inserted.
        std::string percent = std::to_string(2 * k);
        percent.insert(0, 3 - percent.size(), ' ');
        EXPECT_EQ(
            std::vector<std::string>(at, at + 5),
            (std::vector<std::string>{"gotoxy(" + std::to_string(15 + k) + ",18)", "printf:\xDD",
                                      "delay(100)", "gotoxy(33,17)", "printf:" + percent + " % Complete"}))
            << "step " << k;
    }
    EXPECT_EQ(steps.back(), "delay(200)");
}

TEST_F(LoadingRun, PercentagesReadAsTheyShouldOnScreen) {
    const std::vector<std::pair<int, std::string>> shown = {{0, "  0 % Complete"},
                                                            {1, "  2 % Complete"},
                                                            {5, " 10 % Complete"},
                                                            {49, " 98 % Complete"},
                                                            {50, "100 % Complete"}};
    std::vector<std::string> texts;
    for (std::size_t k : run->find("printf")) {
        // The filter drops LOADING and the bar characters, which go through printf as well.
        if (run->calls[k].text->ends_with("Complete")) texts.push_back(*run->calls[k].text);
    }
    ASSERT_EQ(texts.size(), 51u);
    for (const auto& [step, text] : shown) EXPECT_EQ(texts[static_cast<std::size_t>(step)], text);
}

TEST_F(LoadingRun, WaitsFiveSecondsAndThreeTenthsBeforeTheMenu) {
    int waited = 0;
    // The run ends in the menu, so the sum is 51 * 100 + 200. The menu starting at the same 5300
    // ms shows that nothing besides the delays moved the clock.
    for (std::size_t k : run->find("delay")) waited += run->calls[k].num(0);
    EXPECT_EQ(waited, 5300);
    ASSERT_LT(menu_start, run->calls.size());
    EXPECT_EQ(run->calls[menu_start].t_ms(), 5300);
}

TEST_F(LoadingRun, HalfWayTheBarShowsItsStripesAndTheWordIsPartlyCovered) {
    ASSERT_EQ(run->snaps.size(), 1u);
    const platform::Picture& half = *run->snaps.front().picture;
    // 27 characters so far, columns 15 to 41: each lights the left half of its cell.
    for (int x = 112; x < 112 + 27 * 8; ++x) {
        // Cells are 8 by 16 pixels, so column 15 begins at x 14 * 8 = 112 and row 18 covers y 272
        // to 287. The three heights are its top, middle and bottom.
        for (int y : {272, 280, 287}) {
            ASSERT_EQ(half.at(x, y), (x - 112) % 8 < 4 ? lit : unlit) << x << ',' << y;
        }
    }
    // LOADING stands in columns 37 to 43. The bar has reached column 41, so its six characters in
    // 36 to 41 hide LOADI and leave N and G.
    EXPECT_EQ(lit_cells(half, 18, 36, 10), cell_pattern("######NG  "));
    // A step prints its percentage after its wait, so during the wait of step 26 the text is still
    // that of step 25, 50 %.
    EXPECT_EQ(lit_cells(half, 17, 33, 14), cell_pattern(" 50 % Complete"));
    // the frame's top edge is gone where the percentage's cells repainted it
    EXPECT_EQ(half.at(300, 269), unlit);
    // The percentage takes 14 cells from column 33, x 256 to 367, and row 17 reaches down to y
    // 271. At x 200 the frame's edge at y 269 is out of its reach.
    EXPECT_EQ(half.at(200, 269), 3);
}

TEST(Loading, KeysTypedMeanwhileAreReadByTheMenu) {
    // The keys are due at 1000 ms, in the middle of loading, and stay queued. The menu takes all
    // three codes at 5300 ms without waiting, the arrow as 0 and then 80.
    const GameRecord run = run_game("@1000 down enter");
    std::vector<std::string> reads;
    for (std::size_t k : run.find("getch"))
        reads.push_back(run.calls[k].brief() + "@" + std::to_string(run.calls[k].t_ms()));
    ASSERT_GE(reads.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(reads.begin(), reads.begin() + 3),
              (std::vector<std::string>{"getch()=0@5300", "getch()=80@5300", "getch()=13@5300"}));
    // Enter on CREDITS: the credits begin by seeding the generator from the clock.
    EXPECT_FALSE(run.find("srand").empty());
}

}  // namespace
}  // namespace game_test
