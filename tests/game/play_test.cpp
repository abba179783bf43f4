// The play screen: the ball's path, returns and speed-ups, the box, the status line and the
// overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "tests/game/call_outline.h"
#include "tests/game/game_run.h"
#include "tests/game/play_frames.h"

namespace game_test {
namespace {

Game only_game(const GameRecord& run) {
    const std::vector<Game> all = games(run);
    EXPECT_EQ(all.size(), 1u);
    // The expectation alone wouldn't stop the test, and front() needs an element.
    if (all.empty()) throw std::logic_error("no game was played");
    return all.front();
}

// The frames that found the ball on the box column: the arrivals at the box.
std::vector<const Frame*> arrivals(const Game& game) {
    // The pointers reach into game.frames, so that vector must outlive them unchanged. Tests
    // subtract them to count frames and add 1 to get the frame after an arrival.
    std::vector<const Frame*> found;
    for (const Frame& frame : game.frames) {
        // An exact match is enough because both step sizes land on this column: the way from 22 is
        // 552 pixels, 276 steps of 2 or 184 steps of 3.
        if (frame.x == 574) found.push_back(&frame);
    }
    return found;
}

TEST(Play, FirstFrameBeepsAtBothWallsAndDrawsBallStatusAndBox) {
    const GameRecord run = run_game("enter");
    const Game game = only_game(run);
    ASSERT_FALSE(game.frames.empty());
    // Four calls set up the screen before the first frame, and the frame's own calls start right
    // after the border.
    EXPECT_EQ(run.drawing(game.first, game.frames[0].first),
              (std::vector<std::string>{"setbkcolor(8)", "cleardevice()", "setcolor(1)",
                                        "rectangle(0,0,639,479)"}));
    // The ball starts at (22,22) in the corner, so the first move, 2 pixels down and right,
    // beeps for both walls it is near; the ball is drawn where it moved to.
    const Frame& first = game.frames[0];
    EXPECT_EQ(first.tones, (std::vector<int>{100, 100}));
    EXPECT_FALSE(first.speed_up);
    EXPECT_EQ(first.x, 24);
    EXPECT_EQ(first.y, 24);
    const std::vector<std::string> calls = run.drawing(first.first, first.last);
    const auto count = [&](std::string_view op) {
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c.starts_with(op); });
    };
    // the ball filled cyan inside a blue outline, its shading six arcs from radius 20 in by 2
    const auto ball = std::find(calls.begin(), calls.end(), "fillellipse(24,24,20,20)");
    ASSERT_GE(ball - calls.begin(), 2);
    // The checks below index up to ball[8]: the ellipse, six arcs, nosound and gotoxy make nine
    // calls. If the ellipse wasn't found, ball is the end iterator and this assertion stops the
    // test.
    ASSERT_GE(calls.end() - ball, 9);
    EXPECT_EQ(std::vector<std::string>(ball - 2, ball),
              (std::vector<std::string>{"setcolor(1)", "setfillstyle(1,3)"}));
    EXPECT_EQ(count("arc("), 6);
    EXPECT_EQ(ball[1], "arc(24,24,230,40,20)");
    // From the first arc to the sixth the radius goes from 20 to 20 - 5 * 2 = 10.
    EXPECT_EQ(ball[6], "arc(24,24,290,-20,10)");
    // the beeps last until the ball is drawn
    EXPECT_EQ(ball[7], "nosound()");
    EXPECT_EQ(ball[8], "gotoxy(5,2)");  // the status line, in the second row
    EXPECT_EQ(first.prints,
              (std::vector<std::string>{"* QUORBINEX v1.2 *", "                                   SCORE:  0",
                                        "    SPEED: 1"}));
    EXPECT_FALSE(first.overlay);
    // with no key waiting the box is drawn in light grey where play started it, before the wait
    EXPECT_TRUE(first.keys.empty());
    EXPECT_EQ(count("kbhit("), 1);
    EXPECT_EQ(first.box_top, 409);
    EXPECT_EQ(first.box_colour, 7);
    EXPECT_EQ(count("delay("), 1);
    // after the wait both are erased in the background's dark grey
    const auto wait = std::find(calls.begin(), calls.end(), "delay(10)");
    ASSERT_NE(wait, calls.end());
    // Comparing up to the end of the frame also proves that nothing follows the erasing.
    EXPECT_EQ(std::vector<std::string>(wait + 1, calls.end()),
              (std::vector<std::string>{"setfillstyle(1,8)", "setcolor(8)", "fillellipse(24,24,20,20)",
                                        "rectangle(599,409,609,469)"}));
}

TEST(Play, MissedFirstBallEndsTheGameTwentyOneFramesLater) {
    const GameRecord run = run_game("enter");
    const Game game = only_game(run);
    EXPECT_EQ(game.end, PlayEnd::missed_ball);
    const auto arrived = arrivals(game);
    ASSERT_EQ(arrived.size(), 1u);
    // The path can be followed by hand: from y 22 the ball goes down 2 pixels a move and reaches
    // 456 after 217 moves, turns, and in the remaining 59 moves climbs 118 pixels to 338.
    EXPECT_EQ(arrived[0]->y, 338);
    EXPECT_EQ(arrived[0] - game.frames.data(), 275);  // the 276th move
    EXPECT_EQ(game.frames.end() - 1 - (game.frames.begin() + 275), 21);
    // The ball keeps its step of 2 after the miss: 574 + 21 * 2 = 616.
    EXPECT_EQ(game.frames.back().x, 616);
    for (const Frame& frame : game.frames) {
        // 500 is the tone of a return, so none may sound here.
        EXPECT_EQ(std::count(frame.tones.begin(), frame.tones.end(), 500), 0);
    }
    EXPECT_EQ(run.calls[game.next].brief(), "setcolor(3)");  // straight into the game-over screen
}

struct Returns {
    const char* script;
    std::vector<int> arrival_y;  // the last one is missed
};

class ReturnedBalls : public ::testing::TestWithParam<Returns> {
protected:
    void SetUp() override {
        run = run_game(read_script(GetParam().script));
        const auto all = games(run);
        ASSERT_EQ(all.size(), 1u);
        // The game is copied into the fixture before its arrivals are collected. The pointers must
        // refer to this copy, since the vector of games is gone when SetUp returns.
        game = all.front();
        arrived = arrivals(game);
    }
    GameRecord run;
    Game game;
    std::vector<const Frame*> arrived;
};

TEST_P(ReturnedBalls, ArriveWhereThePathSaysAndTheLastIsMissed) {
    std::vector<int> ys;
    for (const Frame* frame : arrived) ys.push_back(frame->y);
    // Between arrivals at step 2 the ball travels 552 * 2 = 1104 pixels vertically. A full trip
    // between 22 and 456 and back is 868, which leaves 236. Going up from 338 that gives 102; from
    // there it is 80 up to the wall and 156 down, which gives 178.
    EXPECT_EQ(ys, GetParam().arrival_y);
    EXPECT_EQ(game.end, PlayEnd::missed_ball);
}

TEST_P(ReturnedBalls, ComeEvery552MovesAtStepTwoAnd368AtStepThree) {
    ASSERT_EQ(arrived.size(), GetParam().arrival_y.size());
    EXPECT_EQ(arrived[0] - game.frames.data() + 1, 276);
    for (std::size_t k = 1; k < arrived.size(); ++k) {
        // Index 10 is the eleventh arrival, the first after the speed-up. A round trip is 1104
        // pixels across: 552 moves of 2, or 368 moves of 3.
        EXPECT_EQ(arrived[k] - arrived[k - 1], k < 10 ? 552 : 368) << "arrival " << k + 1;
    }
}

TEST_P(ReturnedBalls, ScoreTenAReturnAndSpeedUpAtOneHundred) {
    ASSERT_EQ(arrived.size(), GetParam().arrival_y.size());
    // the frame after an arrival is where its return shows
    for (std::size_t k = 0; k + 1 < arrived.size(); ++k) {
        const Frame& returned = *(arrived[k] + 1);
        // The tenth return, at index 9, already moves by the new step: 574 - 3 = 571. The nine
        // before it move by 2, to 572.
        EXPECT_EQ(returned.x, k < 9 ? 572 : 571) << "return " << k + 1;
        // The speed-up's 600 follows the return's 500 in the same frame.
        const std::vector<int> tones = k == 9 ? std::vector<int>{500, 600} : std::vector<int>{500};
        EXPECT_EQ(returned.tones, tones) << "return " << k + 1;
        EXPECT_EQ(returned.speed_up, k == 9);
        char score[8];
        // The width of 3 keeps the line's length constant: index 0 gives " 10" and index 9 gives
        // "100".
        std::snprintf(score, sizeof score, "%3d", static_cast<int>(10 * (k + 1)));
        ASSERT_EQ(returned.prints.size(), 3u);
        EXPECT_EQ(returned.prints[1], std::string(35, ' ') + "SCORE:" + score);
        EXPECT_EQ(returned.prints[2], k < 9 ? "    SPEED: 1" : "    SPEED: 2");
    }
    const Frame& missed = *(arrived.back() + 1);
    EXPECT_TRUE(missed.tones.empty());
    // Both scripts end after the speed-up, so the missed ball goes on by 3 pixels.
    EXPECT_EQ(missed.x, 577);
}

// Each list holds one arrival more than the script's returns. The first eleven values agree, since
// where the box stands decides whether a ball returns but not the height at which it arrives.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ReturnedBalls,
    ::testing::Values(Returns{"ten_returns.keys", {338, 102, 178, 414, 262, 26, 254, 422, 186, 94, 328}},
                      Returns{"fourteen_returns.keys",
                              {338, 102, 178, 414, 262, 26, 254, 422, 186, 94, 328, 352, 118, 160, 394}}));

// Wherever the ball was drawn beyond a limit, the next frame turns it, and only there.
TEST(Play, TurnsAtTheWallsAndAtTheBoxOnly) {
    const GameRecord run = run_game(read_script("fourteen_returns.keys"));
    const Game game = only_game(run);
    // The first frame moved right and down and has no frame before it to compare with, so the loop
    // starts at the second with both directions positive.
    int dx = 1, dy = 1;
    for (std::size_t k = 1; k < game.frames.size(); ++k) {
        const Frame& before = game.frames[k - 1];
        const Frame& now = game.frames[k];
        const bool returned = std::count(now.tones.begin(), now.tones.end(), 500) > 0;
        // The limits are tested on the position before the move, so the turn is expected one frame
        // after the ball was drawn beyond one. For example, a ball drawn at y 456 must be higher
        // in the next frame. Without a wall or a return the old direction holds.
        const int new_dx = before.x < 23 ? 1 : returned ? -1 : dx;
        const int new_dy = before.y > 455 ? -1 : before.y < 23 ? 1 : dy;
        ASSERT_EQ(now.x - before.x > 0 ? 1 : -1, new_dx) << "frame " << k + 1;
        ASSERT_EQ(now.y - before.y > 0 ? 1 : -1, new_dy) << "frame " << k + 1;
        const bool wall = before.x < 23 || before.y > 455 || before.y < 23;
        // Tone 100 belongs to the walls and 500 to the box, so a return alone must not count as a
        // wall.
        ASSERT_EQ(std::count(now.tones.begin(), now.tones.end(), 100) > 0, wall) << "frame " << k + 1;
        dx = new_dx;
        dy = new_dy;
    }
}

TEST(Play, TheBallsExtremesAtStepTwo) {
    const GameRecord run = run_game(read_script("ten_returns.keys"));
    const Game game = only_game(run);
    int min_x = 1000, min_y = 1000, max_y = 0;
    for (const Frame& frame : game.frames) {
        // The first frame at the new speed ends the search, because steps of 3 can overshoot the
        // limits by other amounts.
        if (frame.prints.at(2) != "    SPEED: 1") break;
        min_x = std::min(min_x, frame.x);
        min_y = std::min(min_y, frame.y);
        max_y = std::max(max_y, frame.y);
    }
    // At step 2 the coordinates stay even. The first even value under 23 is 22 and the first over
    // 455 is 456, so those are the extremes. The first frame is drawn at 24, so 22 is reached on a
    // later trip.
    EXPECT_EQ(min_x, 22);
    EXPECT_EQ(min_y, 22);
    EXPECT_EQ(max_y, 456);
}

struct Window {
    int top;
    bool returned;
};

class HitWindow : public ::testing::TestWithParam<Window> {};

// The first ball arrives at y 338; it comes back when top - 20 < 338 < top + 80.
TEST_P(HitWindow, ReturnsTheBallOnlyStrictlyInsideIt) {
    Game game;
    const GameRecord run = run_part([&] {
        // Start-up doesn't run here, so the globals it would set are given by hand. by places the
        // box, and without keys it stays there for the whole game.
        game::midx = 319;
        game::midy = 239;
        game::by = static_cast<std::int16_t>(GetParam().top);
        // Even a ball that is returned once is missed in the end: its second arrival, at y 102,
        // lies outside the window of every top used below.
        EXPECT_EQ(game::ball(), game::Screen::gamover);
    });
    const std::vector<Game> all = games(run);
    ASSERT_EQ(all.size(), 1u);
    const auto arrived = arrivals(all[0]);
    ASSERT_FALSE(arrived.empty());
    EXPECT_EQ(arrived[0]->y, 338);
    const Frame& next = *(arrived[0] + 1);
    // At y 338 the ball is near no wall, so 500 must be the single tone of a return, and a miss
    // makes no sound.
    EXPECT_EQ(next.tones == std::vector<int>{500}, GetParam().returned);
    EXPECT_EQ(next.x, GetParam().returned ? 572 : 576);
}

// The tops stand on both sides of each edge. 358 - 20 is exactly 338 and fails, 357 gives 337 and
// passes; 258 + 80 is exactly 338 and fails, 259 gives 339 and passes.
INSTANTIATE_TEST_SUITE_P(Tops, HitWindow,
                         ::testing::Values(Window{357, true}, Window{358, false}, Window{259, true},
                                           Window{258, false}, Window{409, false}, Window{313, true}));

struct BoxMoves {
    const char* keys;
    std::vector<int> tops;  // the box's tops as they change, from the first frame on
};

class BoxLimits : public ::testing::TestWithParam<BoxMoves> {};

TEST_P(BoxLimits, StopAtTheTopAndTheBottom) {
    const GameRecord run = run_game(GetParam().keys);
    const Game game = only_game(run);
    std::vector<int> tops;
    for (const Frame& frame : game.frames) {
        // Frames in which the box stays where it was are folded into one entry, so key presses at
        // a limit leave no trace in the list.
        if (tops.empty() || tops.back() != frame.box_top) tops.push_back(frame.box_top);
    }
    EXPECT_EQ(tops, GetParam().tops);
}

// Both ends are included when the steps land on them, and a negative step counts down. The step
// must not be 0, or the loop wouldn't advance.
std::vector<int> tops_from(int first, int last, int step) {
    std::vector<int> tops;
    for (int top = first; step > 0 ? top <= last : top >= last; top += step) tops.push_back(top);
    return tops;
}

// Play begins at 5300 ms and a frame waits 10 ms, so keys at 5310 reach the second frame. From 409
// to 1 takes 34 steps of 12, and the other 6 of the 40 presses change nothing. H and P are codes
// 72 and 80, the same as the second codes of the up and down arrows; lower-case h doesn't move the
// box.
INSTANTIATE_TEST_SUITE_P(Keys, BoxLimits,
                         ::testing::Values(BoxMoves{"enter @5310 H*40", tops_from(409, 1, -12)},
                                           BoxMoves{"enter @5310 P*5", {409, 421}},
                                           BoxMoves{"enter @5310 down*3", {409, 421}},
                                           BoxMoves{"enter @5310 up up", {409, 397, 385}},
                                           BoxMoves{"enter @5310 D h code:0 space", {409}}));

TEST(Play, ArrowMovesTheBoxOneFrameAfterItsFirstCode) {
    const GameRecord run = run_game("enter @5310 up");
    const Game game = only_game(run);
    ASSERT_GT(game.frames.size(), 3u);
    // A frame reads one code, so the arrow is spread over two frames. The 0 leaves the box alone
    // and the 72 moves it up by 12 in the next frame.
    EXPECT_EQ(game.frames[1].keys, std::vector<int>{0});
    EXPECT_EQ(game.frames[1].box_top, 409);
    EXPECT_EQ(game.frames[2].keys, std::vector<int>{72});
    EXPECT_EQ(game.frames[2].box_top, 397);
}

TEST(Play, StatusLineColumns) {
    // after the tenth return the ball is far below the status line
    bool speed_shown = false, taken = false;
    const GameRecord run = run_game(RunSettings{read_script("ten_returns.keys"), 0, [&](const Call& call) {
                                                    if (call.op == "printf" && call.text == "    SPEED: 2")
                                                        speed_shown = true;
                                                    // The printf only arms the snapshot. The picture is
                                                    // kept at the wait that follows, when the whole
                                                    // status line has been drawn, and taken limits it to
                                                    // one.
                                                    if (!speed_shown || taken || !call.is("delay", {10}))
                                                        return false;
                                                    taken = true;
                                                    return true;
                                                }});
    ASSERT_FALSE(run.snaps.empty());
    const platform::Picture& shown = *run.snaps.front().picture;
    EXPECT_EQ(lit_cells(shown, 2, 1, 80),
              cell_pattern("    * QUORBINEX v1.2 *" + std::string(35, ' ') + "SCORE:100    SPEED: 2  "));
}

TEST(Play, OverlayStartsAtColumn67AndShowsTheBoxAndTheBall) {
    // d is read in frame 11; frame 150 draws the ball at (322, 322), clear of the overlay
    const GameRecord run =
        run_game(RunSettings{"enter @5400 d", 0, [](const Call& call) {
                                 // Frame 150 begins its wait after 149 waits of 10 ms, at 5300 +
                                 // 1490. By then the ball has made 150 moves of 2 from 22, which
                                 // gives 322.
                                 return call.is("delay", {10}) && call.t_ms() == 5300 + 1490;
                             }});
    const Game game = only_game(run);
    // The frame that reads d has already passed the point where the overlay is drawn, so it first
    // shows one frame later. That is the twelfth frame, and its ball is at 22 + 12 * 2 = 46.
    EXPECT_FALSE(game.frames[10].overlay);
    EXPECT_TRUE(game.frames[11].overlay);
    EXPECT_EQ(
        game.frames[11].prints,
        (std::vector<std::string>{"* QUORBINEX v1.2 *", std::string(35, ' ') + "SCORE:  0", "    SPEED: 1",
                                  "debugging mode ", "\n\n#box:\nby=409  ", "\n\n#ball:", "\nx=46  \ny=46  ",
                                  "\n\ngetmaxx = 639", "\ngetmaxy = 479"}));
    ASSERT_EQ(run.snaps.size(), 1u);
    EXPECT_EQ(game.frames[149].x, 322);
    const platform::Picture& shown = *run.snaps.front().picture;
    // The rows follow from the newlines in the prints. The wrapped space leaves the cursor in row
    // 2, two newlines bring #box: to row 4, one more brings by= to row 5, and so on down to
    // getmaxy in row 12.
    const std::vector<std::pair<int, std::string>> rows = {{3, ""},
                                                           {4, "#box:"},
                                                           {5, "by=409"},
                                                           {6, ""},
                                                           {7, "#ball:"},
                                                           {8, "x=322"},
                                                           {9, "y=322"},
                                                           {10, ""},
                                                           {11, "getmaxx = 639"},
                                                           {12, "getmaxy = 479"},
                                                           {13, ""}};
    // The gotoxy that marks an overlay asks for column 579, which is 67 modulo 256. Seven blanks
    // from column 60 lead to 67, and the 14 letters and blanks of the text end at column 80.
    EXPECT_EQ(lit_cells(shown, 1, 60, 21), cell_pattern("       debugging mode"));
    EXPECT_EQ(lit_cells(shown, 2, 1, 4), "    ");  // the wrapped space, left of the status line
    for (const auto& [row, text] : rows) {
        std::string expected = text;
        // Padding to 16 makes the comparison fail if anything lit is left to the right of the
        // text.
        expected.resize(16, ' ');
        EXPECT_EQ(lit_cells(shown, row, 1, 16), cell_pattern(expected)) << "row " << row;
    }
}

TEST(Play, SecondDSwitchesTheOverlayOffAndRedrawsTheBorder) {
    const GameRecord run = run_game("enter @5400 d @5600 d");
    const Game game = only_game(run);
    std::vector<std::size_t> with_overlay;
    for (std::size_t k = 0; k < game.frames.size(); ++k) {
        if (game.frames[k].overlay) with_overlay.push_back(k + 1);
    }
    // The first d is read in frame 11, at 5400 ms, and the second in frame 31, at 5600 ms. The
    // second frame still shows the overlay, because its key is read after the drawing, so frames
    // 12 to 31 have it.
    ASSERT_EQ(with_overlay.size(), 20u);
    EXPECT_EQ(with_overlay.front(), 12u);
    EXPECT_EQ(with_overlay.back(), 31u);
    const Frame& off = game.frames[30];
    EXPECT_EQ(off.keys, std::vector<int>{100});
    const std::vector<std::string> calls = run.drawing(off.first, off.last);
    const auto key = std::find(calls.begin(), calls.end(), "getch()=100");
    ASSERT_NE(key, calls.end());
    EXPECT_EQ(std::vector<std::string>(key + 1, key + 5),
              (std::vector<std::string>{"cleardevice()", "setcolor(1)", "rectangle(0,0,639,479)",
                                        "rectangle(599,409,609,469)"}));
    // The box takes the blue set for the border, as it is redrawn with no setcolor between them;
    // in an undisturbed frame it is light grey, 7.
    EXPECT_EQ(off.box_colour, 1);
}

struct PauseEnd {
    const char* keys;
    std::vector<int> codes;  // the codes read in the frame of the pause
    int next_top;            // the box in the frame after
};

class Pause : public ::testing::TestWithParam<PauseEnd> {};

// The last rectangle of the burst follows from the first: 79 steps of 4 are 316 pixels, so 269
// becomes -47 on the left and 369 becomes 685 on the right.
TEST_P(Pause, DrawsTheBurstWaitsAndResumesTheSameFrame) {
    const GameRecord run = run_game(GetParam().keys);
    const Game game = only_game(run);
    // p is read in frame 71, at 6000 ms
    const Frame& paused = game.frames[70];
    EXPECT_EQ(paused.keys, GetParam().codes);
    // The burst: 80 frames growing 4 pixels a side from the label's, the last beyond the screen.
    const std::vector<OutlinePart> outline = {
        "setcolor(7)",
        "kbhit()",
        "getch()=112",
        "rectangle(599,409,609,469)",
        Rounds{80, {"rectangle(269,229,369,249)"}, {"rectangle(-47,-87,685,565)"}},
        "rectangle(269,229,369,249)",
        "outtextxy(284,228,PAUSED)",
        "getch()=" + std::to_string(GetParam().codes.back()),
        "cleardevice()",
        "setcolor(1)",
        "rectangle(0,0,639,479)",
        "rectangle(599,409,609,469)",
        "delay(10)",
    };
    const std::vector<std::string> calls = run.drawing(paused.first, paused.last);
    // The frame's first setcolor(7) is the one for the box, so the ball and the status line before
    // it stay out of the comparison.
    const auto from = std::find(calls.begin(), calls.end(), "setcolor(7)");
    EXPECT_EQ(outline_mismatch({from, calls.end()}, outline), "");
    EXPECT_EQ(paused.box_colour, 1);
    for (std::size_t k = paused.first; k < paused.last; ++k) {
        if (run.calls[k].is("delay", {10})) {
            // The frame started at 6000 ms and its wait begins at 7000, the moment of the key that
            // ends the pause. The burst adds no time of its own beyond that.
            EXPECT_EQ(run.calls[k].t_ms(), 7000);
        }
    }
    // When an arrow ends the pause, its 0 is used up but its 72 stays queued. The next frame reads
    // it and moves the box from 409 to 397.
    EXPECT_EQ(game.frames[71].box_top, GetParam().next_top);
    const auto labels = std::count_if(run.calls.begin(), run.calls.end(),
                                      [](const Call& call) { return call.brief().ends_with(",PAUSED)"); });
    // A p that ends the pause must not start another one, so the label appears once in the whole
    // run.
    EXPECT_EQ(labels, 1);
    // Esc during a pause resumes play, so this game too ends with a missed ball.
    EXPECT_EQ(game.end, PlayEnd::missed_ball);
}

INSTANTIATE_TEST_SUITE_P(Keys, Pause,
                         ::testing::Values(PauseEnd{"enter @6000 p @7000 esc", {112, 27}, 409},
                                           PauseEnd{"enter @6000 p @7000 p", {112, 112}, 409},
                                           PauseEnd{"enter @6000 p @7000 up", {112, 0}, 397}));

}  // namespace
}  // namespace game_test
