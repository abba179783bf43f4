// The flow from screen to screen over many games, and what carries from one game to the next.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/game/game_run.h"
#include "tests/game/play_frames.h"

namespace game_test {
namespace {

// Where the stack stands each time the menu waits for a key: the same every time when no
// screen runs inside another.
std::set<std::uintptr_t> menu_stack_depths(const GameRecord& run) {
    std::set<std::uintptr_t> depths;
    bool after_items = false;
    for (const Call& call : run.calls) {
        if (call.op == "outtextxy" && call.brief().ends_with(",EXIT)")) after_items = true;
        if (after_items && call.op == "getch") {
            depths.insert(call.stack);
            after_items = false;
        }
    }
    return depths;
}

TEST(Flow, HundredsOfGamesLeftWithEscUseNoMoreStack) {
    std::string keys;
    for (int game = 0; game < 300; ++game) keys += "enter esc ";
    const GameRecord run = run_game(keys + "down down enter");
    const auto all = games(run);
    ASSERT_EQ(all.size(), 300u);
    for (const Game& game : all) ASSERT_EQ(game.end, PlayEnd::escape);
    EXPECT_EQ(menu_stack_depths(run).size(), 1u);
    EXPECT_EQ(run.end->reason, sim::EndReason::exit);
    EXPECT_EQ(run.end->status, 1);
}

TEST(Flow, GameAfterGameThroughGameOverUsesNoMoreStack) {
    // each game: 297 frames until the missed ball ends it, 2,970 ms after START; the game over
    // reads its key 3,925 ms later
    std::string keys;
    const int games_played = 40;
    for (int game = 0; game < games_played; ++game) {
        const long start = 5300 + 6895L * game;
        keys += "@" + std::to_string(start) + " enter @" + std::to_string(start + 3000) + " space ";
    }
    const GameRecord run = run_game(keys);
    const auto all = games(run);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(games_played));
    for (const Game& game : all) {
        ASSERT_EQ(game.end, PlayEnd::missed_ball);
        ASSERT_EQ(game.frames.size(), 297u);
    }
    EXPECT_EQ(menu_stack_depths(run).size(), 1u);
}

TEST(Flow, EscLeavesPlayAtOnceWithoutDrawingTheBoxOrWaiting) {
    const GameRecord run = run_game("enter @5400 esc");
    const auto all = games(run);
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].end, PlayEnd::escape);
    const Frame& last = all[0].frames.back();
    const std::vector<std::string> calls = run.drawing(last.first, last.last);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"setcolor(7)", "kbhit()", "getch()=27"}));
    EXPECT_EQ(run.calls.at(all[0].next).brief(), "cleardevice()");
    EXPECT_EQ(run.calls.at(all[0].next).t_ms(), 5400);
}

TEST(Flow, BoxHeightAndOverlayCarryIntoTheNextGame) {
    const GameRecord run = run_game("enter @5310 H H d @5400 esc enter");
    const auto all = games(run);
    ASSERT_EQ(all.size(), 2u);
    ASSERT_FALSE(all[1].frames.empty());
    EXPECT_EQ(all[1].frames[0].box_top, 385);
    EXPECT_TRUE(all[1].frames[0].overlay);
    // everything else starts afresh
    EXPECT_EQ(all[1].frames[0].x, 24);
    EXPECT_EQ(all[1].frames[0].y, 24);
    EXPECT_EQ(all[1].frames[0].prints.at(1), std::string(35, ' ') + "SCORE:  0");
}

}  // namespace
}  // namespace game_test
