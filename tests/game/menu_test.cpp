// The main menu: its selection, its keys and the border colour it inherits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/game_run.h"

namespace game_test {
namespace {

enum Item { START = 249, CREDITS = 289, EXIT = 329 };  // the selection frame's top

// The selection shown by each pass of the menu, in order.
std::vector<int> selections(const GameRecord& run) {
    std::vector<int> shown;
    bool after_items = false;
    for (const Call& call : run.calls) {
        if (call.op == "outtextxy" && call.brief().ends_with(",EXIT)")) {
            after_items = true;
        } else if (after_items && call.op == "rectangle") {
            EXPECT_TRUE(call.num(0) == 269 && call.num(2) == 369 && call.num(3) == call.num(1) + 25)
                << call.brief();
            shown.push_back(call.num(1));
            after_items = false;
        }
    }
    return shown;
}

struct Selection {
    const char* keys;
    std::vector<int> passes;
};

class MenuSelection : public ::testing::TestWithParam<Selection> {};

TEST_P(MenuSelection, FollowsTheKeys) { EXPECT_EQ(selections(run_game(GetParam().keys)), GetParam().passes); }

// An arrow is two codes: its 0 costs one pass with the selection unchanged.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuSelection,
    ::testing::Values(Selection{"", {START}}, Selection{"up", {START, START, CREDITS}},
                      Selection{"down", {START, START, CREDITS}},
                      Selection{"down down", {START, START, CREDITS, CREDITS, EXIT}},
                      Selection{"down down down", {START, START, CREDITS, CREDITS, EXIT, EXIT, CREDITS}},
                      Selection{"down up", {START, START, CREDITS, CREDITS, START}},
                      Selection{"up up", {START, START, CREDITS, CREDITS, START}},
                      Selection{"H", {START, CREDITS}}, Selection{"P P", {START, CREDITS, EXIT}},
                      Selection{"P P P", {START, CREDITS, EXIT, CREDITS}},
                      Selection{"code:72", {START, CREDITS}},
                      Selection{"esc d p h left right", std::vector<int>(9, START)}));

// The colour of the outer border on each pass, read off the picture once the pass has drawn it.
std::vector<int> border_colours(std::string keys) {
    bool after_items = false;
    const GameRecord run =
        run_game(RunSettings{std::move(keys), 0, [after_items](const Call& call) mutable {
                                 if (call.op == "outtextxy" && call.brief().ends_with(",EXIT)")) {
                                     after_items = true;
                                 } else if (after_items && call.op == "rectangle") {
                                     after_items = false;
                                     return true;
                                 }
                                 return false;
                             }});
    std::vector<int> colours;
    for (const Snapshot& snap : run.snaps) {
        const platform::Picture& shown = *snap.picture;
        EXPECT_EQ(shown.at(1, 240), shown.at(638, 100)) << "the border has one colour";
        colours.push_back(shown.at(1, 240));
    }
    return colours;
}

struct Inherited {
    const char* after;
    const char* keys;
    std::vector<int> colours;
};

class MenuBorder : public ::testing::TestWithParam<Inherited> {};

TEST_P(MenuBorder, FirstPassShowsTheColourLeftBehindAndLaterPassesCyan) {
    EXPECT_EQ(border_colours(GetParam().keys), GetParam().colours) << GetParam().after;
}

// The menu reads the first key of a visit on its first pass; the last pass waits for a key.
INSTANTIATE_TEST_SUITE_P(Screens, MenuBorder,
                         ::testing::Values(Inherited{"loading", "space", {3, 3}},
                                           Inherited{"credits", "P enter @30000 space space", {3, 3, 3, 3}},
                                           Inherited{"game over", "enter @9000 space space", {3, 1, 3}},
                                           Inherited{"Esc from play", "enter @6000 esc space", {3, 7, 3}}));

TEST(Menu, ExitEndsTheProgramWithStatusOneAtOnce) {
    const GameRecord run = run_game("down down enter");
    EXPECT_EQ(run.end->reason, sim::EndReason::exit);
    EXPECT_EQ(run.end->status, 1);
    EXPECT_EQ(platform::whole_ms(run.end->at), 5'300);
    ASSERT_GE(run.calls.size(), 2u);
    EXPECT_EQ(run.calls[run.calls.size() - 2].brief(), "getch()=13");
    EXPECT_EQ(run.calls.back().brief(), "exit(1)");
}

TEST(Menu, KeepsTheSelectionBetweenVisits) {
    // after the credits CREDITS is still selected; after a game START
    const std::vector<int> credits = selections(run_game("P enter @30000 space"));
    ASSERT_EQ(credits.size(), 3u);
    EXPECT_EQ(credits.back(), CREDITS);
    const std::vector<int> game = selections(run_game("enter @6000 esc"));
    EXPECT_EQ(game, (std::vector<int>{START, START}));
}

}  // namespace
}  // namespace game_test
