/*
 * Runs small games on a host with a virtual clock and checks when keys arrive, how far time moves
 * and how a run ends. run_with takes command-line options and a game; inside the game, delay and a
 * getch that has to wait move the clock, while polling with kbhit leaves it alone. Most games
 * store what they see in captured locals, which the test compares once the run is over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/process.h"
#include "sim/error.h"
#include "tests/sim/sim_test_support.h"

namespace sim {
namespace {

using testing_support::run_with;

std::int64_t now_ms() { return platform::whole_ms(platform::machine().host->now()); }

TEST(HeadlessHost, AKeyPressedAtTIsSeenByACallThatBeginsAtT) {
    std::vector<int> seen;
    run_with({"--keys", "@100 a"}, [&] {
        // The wait is split so that one poll falls on each side of the press: nothing at 99 ms, a
        // key at 100. getch then takes it, which is why the last poll gives 0 again.
        platform::delay(99);
        seen.push_back(platform::kbhit());  // 99 ms
        platform::delay(1);
        seen.push_back(platform::kbhit());  // 100 ms
        seen.push_back(platform::getch());
        seen.push_back(platform::kbhit());
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 'a', 0}));
}

TEST(HeadlessHost, KeysPressedDuringADelayWaitInOrder) {
    std::vector<int> seen;
    run_with({"--keys", "@3 x @5 up @7 y"}, [&] {
        platform::delay(10);
        while (platform::kbhit()) seen.push_back(platform::getch());
    });
    // The up key arrives as two codes, 0 and then 72, so three presses give four values. kbhit has
    // to stay nonzero between the two codes, or the loop would stop before y.
    EXPECT_EQ(seen, (std::vector<int>{'x', 0, 72, 'y'}));
}

TEST(HeadlessHost, DrawingAndQueriesTakeNoTime) {
    std::vector<std::int64_t> times;
    // Keys written without a time are due at 0, so both getch calls return without moving the
    // clock.
    run_with({"--keys", "a b"}, [&] {
        for (int i = 0; i < 1000; ++i) platform::kbhit();
        times.push_back(now_ms());
        platform::getch();
        platform::getch();
        times.push_back(now_ms());
        platform::delay(15);
        platform::delay(0);
        // Zero and negative delays add nothing, which leaves the total at 15.
        platform::delay(-20);
        times.push_back(now_ms());
    });
    EXPECT_EQ(times, (std::vector<std::int64_t>{0, 0, 15}));
}

TEST(HeadlessHost, GetchOnAnEmptyQueueMovesTheClockToTheNextKey) {
    std::vector<std::int64_t> seen;
    // +1000 counts from the previous key's time, not from the moment the game reads it: 250 + 1000
    // = 1250, though the game is at 350 ms when it asks. The down key's second code, 80, is
    // already waiting by then, so the last getch returns at 1250 too.
    run_with({"--keys", "@250 a +1000 down"}, [&] {
        seen.push_back(platform::getch());
        seen.push_back(now_ms());
        platform::delay(100);
        seen.push_back(platform::getch());
        seen.push_back(now_ms());
        seen.push_back(platform::getch());
        seen.push_back(now_ms());
    });
    EXPECT_EQ(seen, (std::vector<std::int64_t>{'a', 250, 0, 1250, 80, 1250}));
}

TEST(HeadlessHost, EndsAndTheirTimes) {
    struct Case {
        std::vector<std::string_view> args;
        GameEntry game;
        std::string line;
    };
    // A run ends by exit, by waiting for a key that cannot come, or by reaching the time limit. A
    // game that simply returns counts as exit 0, as the last case shows.
    const Case cases[] = {
        {{"--keys", "@40 esc"},
         [] {
             platform::getch();
             platform::exit(1);
         },
         "end: exit 1 at 40 ms"},
        {{},
         [] {
             platform::delay(30);
             platform::exit(255);
         },
         "end: exit 255 at 30 ms"},
        {{"--keys", "a"},
         [] {
             for (;;) {
                 platform::getch();
                 platform::delay(8);
             }
         },
         "end: waiting for a key at 8 ms"},
        {{}, [] { platform::getch(); }, "end: waiting for a key at 0 ms"},
        {{"--until", "1000"},
         [] {
             // Three delays reach 900 ms and the fourth would end at 1200, so the limit cuts it
             // short at 1000.
             for (;;) platform::delay(300);
         },
         "end: time limit at 1000 ms"},
        {{"--until", "900"},
         [] {
             for (;;) platform::delay(300);
         },
         "end: time limit at 900 ms"},
        {{"--until", "500", "--keys", "@600 a"}, [] { platform::getch(); }, "end: time limit at 500 ms"},
        {{"--until", "700", "--keys", "@600 a"},
         [] {
             // The first getch takes the key at 600 ms. The second has nothing left to wait for,
             // so the run ends there and the clock does not go on to 700.
             platform::getch();
             platform::getch();
         },
         "end: waiting for a key at 600 ms"},
        {{"--until", "0"},
         [] {
             platform::delay(0);
             platform::delay(1);
         },
         "end: time limit at 0 ms"},
        {{}, [] { platform::delay(5); }, "end: exit 0 at 5 ms"},
    };
    for (const Case& c : cases) EXPECT_EQ(end_line(run_with(c.args, c.game)), c.line);
}

TEST(HeadlessHost, TheRunUnwindsTheGamesStack) {
    struct Guard {
        bool& flag;
        // Runs only if exit leaves the game by unwinding its stack; ending the process on the spot
        // would leave the flag false.
        ~Guard() { flag = true; }
    };
    bool unwound = false;
    const auto outcome = run_with({}, [&] {
        Guard guard{unwound};
        platform::delay(1);
        platform::exit(3);
    });
    EXPECT_TRUE(unwound);
    EXPECT_EQ(outcome.status, 3);
}

TEST(HeadlessHost, TimeCountsFromTheEpochInVirtualSeconds) {
    std::vector<long> seen;
    auto game = [&] {
        seen.push_back(platform::time(nullptr));
        platform::delay(999);
        seen.push_back(platform::time(nullptr));
        platform::delay(1);
        long stored = 0;
        // The time is cut to whole seconds: 999 ms still reads 0 and one more millisecond makes it
        // 1. This call must both return the value and store it, hence the repeated last element.
        seen.push_back(platform::time(&stored));
        seen.push_back(stored);
    };
    run_with({}, game);
    EXPECT_EQ(seen, (std::vector<long>{0, 0, 1, 1}));
    seen.clear();
    run_with({"--epoch", "1700000000"}, game);
    EXPECT_EQ(seen, (std::vector<long>{1700000000, 1700000000, 1700000001, 1700000001}));
}

TEST(HeadlessHost, TheKeyScriptsEpochHoldsUnlessTheCommandLineGivesOne) {
    struct Case {
        std::vector<std::string_view> args;
        long first_time;
    };
    // The command line wins whichever option comes first. An explicit --epoch 0 counts as given,
    // so zero must not be taken for an absent value.
    const Case cases[] = {
        {{"--keys", "epoch:1766000000"}, 1766000000},
        {{"--keys", "epoch:1766000000", "--epoch", "5"}, 5},
        {{"--keys", "epoch:-20"}, -20},
        {{"--epoch", "0", "--keys", "epoch:7"}, 0},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a game that never ran would fail the comparison.
        long seen = -1;
        run_with(c.args, [&] { seen = platform::time(nullptr); });
        EXPECT_EQ(seen, c.first_time) << c.args[1];
    }
}

TEST(HeadlessHost, AFloodIsBoundedByTheQueue) {
    std::size_t count = 0;
    run_with({"--keys", "a*70000 b"}, [&] {
        // Draining at time 0 must give exactly the queue's capacity: presses beyond it must not
        // turn up later as room is freed.
        while (platform::kbhit()) {
            platform::getch();
            ++count;
        }
    });
    EXPECT_EQ(count, platform::KeyQueue::capacity);
}

TEST(HeadlessHost, NoDisplayMeansGraphicsCannotOpen) {
    // Starts as the opposite of the first expected result, so the check cannot pass unless the
    // game really ran. The second run starts from false in the same way.
    bool opened = true;
    run_with({"--no-display"}, [&] { opened = platform::machine().host->open_display(); });
    EXPECT_FALSE(opened);
    run_with({}, [&] { opened = platform::machine().host->open_display(); });
    EXPECT_TRUE(opened);
}

TEST(HeadlessHost, ABadKeyScriptStopsTheRunBeforeItStarts) {
    bool started = false;
    // The first word is a valid key, so the whole script has to be checked before the game is
    // called.
    EXPECT_THROW(run_with({"--keys", "a bogus"}, [&] { started = true; }), Error);
    EXPECT_FALSE(started);
}

}  // namespace
}  // namespace sim
