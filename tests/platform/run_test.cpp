/*
 * Plays small games, written as lambdas, through a session on a scripted device and checks what
 * comes out: the time a game reads, how its run ends and is told, and the stamps in its trace.
 * Settings choose a live run or a replay, and run_game hands back the end together with the lines
 * the record was told. The device's real time moves only in its sleeps and absences, so the
 * figures are exact and no test has to wait. The game's clock is separate from it, and several
 * cases set the two apart on purpose.
 */
#include "platform/hosting/run/run.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/process.h"
#include "tests/platform/recording_tracer.h"
#include "tests/platform/scripted_device.h"

namespace platform {
namespace {

using std::chrono::seconds;

GameTime game_ms(std::int64_t ms) { return at_ms(ms); }

using testing_support::live;
using testing_support::Ran;
using testing_support::ScriptedDevice;

RunSettings replay_of(bool watched = false) { return testing_support::replayed(watched); }

// Puts the settings and the game first, so that the tracer and the keys can be left out. With a
// tracer, the record clears the collected calls whenever the run restarts.
Ran run_game(ScriptedDevice& device, const RunSettings& settings, const std::function<void()>& game,
             testing_support::RecordingTracer* tracer = nullptr, std::vector<ScriptedKey> keys = {}) {
    return testing_support::run_game(device, std::move(keys), settings, game, tracer);
}

// A replay with no keys that may run 25 ms.
RunSettings limited() {
    RunSettings settings = replay_of();
    // Falls inside the second of the two 20 ms delays in the case that uses it, so the run must
    // end at 25 ms, neither at 20 nor at 40.
    settings.limit = game_ms(25);
    return settings;
}

// Whole seconds are taken from the sum of the delays: 999 ms adds nothing, and 1 ms more adds a
// second. Two delays of 2500 ms add 5, not the 4 that cutting each one down by itself would give.
TEST(Run, TimeReadsTheEpochOnByTheGamesWholeSeconds) {
    struct Case {
        const char* name;
        bool replay;
        bool watched;
        std::int64_t drawing_ms;  // real time each wait takes beyond its deadline
        std::vector<int> delays_ms;
        long reads;
    };
    const Case cases[] = {
        {"live, at the start", false, false, 0, {}, 1'700'000'000},
        {"live, 999 ms on", false, false, 0, {999}, 1'700'000'000},
        {"live, a second on", false, false, 0, {999, 1}, 1'700'000'001},
        {"live, real time running ahead of the game's clock counts for nothing",
         false,
         false,
         700,
         {1000, 1000},
         1'700'000'002},
        {"a replay the simulator plays", true, false, 0, {2500, 2500}, 1'700'000'005},
        {"a replay watched (in the page, it read the epoch alone)",
         true,
         true,
         0,
         {2500, 2500},
         1'700'000'005},
        {"a watched replay whose waits run late", true, true, 300, {2500, 2500}, 1'700'000'005},
    };
    for (const Case& c : cases) {
        ScriptedDevice device;
        // Added to the device's real time after each sleep, which puts it ahead of the game's
        // clock.
        device.drawing = milliseconds{c.drawing_ms};
        RunSettings settings = c.replay ? replay_of(c.watched) : live();
        settings.epoch = WallTime{seconds{1'700'000'000}};
        long read = 0;
        run_game(device, settings, [&] {
            for (const int ms : c.delays_ms) delay(ms);
            // Read inside the game, while the run is still on. The qualified name keeps the C
            // library's time(), which reads the computer's own clock, from being called instead.
            read = platform::time(nullptr);
        });
        EXPECT_EQ(read, c.reads) << c.name;
    }
}

TEST(Run, TheEndIsToldOneWayInEveryProgram) {
    // Only an exit tells its status; the other reasons leave theirs out, even 69 and 70.
    // Microseconds are cut, not rounded: 5'230'999 is told as 5230 ms.
    const std::pair<RunEnd, const char*> ends[] = {
        {{EndReason::exit, 1, game_ms(5230)}, "exit 1 at 5230 ms"},
        {{EndReason::exit, 255, GameTime{microseconds{5'230'999}}}, "exit 255 at 5230 ms"},
        {{EndReason::waiting_for_key, 1, game_ms(8)}, "waiting for a key at 8 ms"},
        {{EndReason::time_limit, 1, game_ms(0)}, "time limit at 0 ms"},
        {{EndReason::window_closed, 1, game_ms(61'000)}, "window closed at 61000 ms"},
        {{EndReason::stopped_by_signal, 1, game_ms(5300)}, "stopped by a signal at 5300 ms"},
        {{EndReason::stopped_watching, 1, game_ms(10)}, "stopped watching at 10 ms"},
        {{EndReason::display_lost, 69, game_ms(5300)}, "display lost at 5300 ms"},
        {{EndReason::out_of_memory, 70, game_ms(0)}, "out of memory at 0 ms"},
    };
    for (const auto& [end, said] : ends) EXPECT_EQ(told(end), said);
}

// Case holds a plain function pointer without parameters. replay_of cannot stand there, since a
// default argument is not part of a function's type, so these two wrap it.
RunSettings watched_replay() { return replay_of(true); }
RunSettings empty_replay() { return replay_of(); }

TEST(Run, HowARunEnds) {
    struct Case {
        const char* name;
        RunSettings (*settings)();
        std::vector<ScriptedKey> keys;
        // Sleeps count from 1, here and in stop_at_sleep. In the case where Esc stops watching,
        // 'k' comes at sleep 1 and Esc at sleep 2, so the run ends at 20 ms and the third delay
        // adds nothing.
        std::map<int, std::vector<Key>> keys_at_sleep;  // the watcher or player types
        std::optional<int> stop_at_sleep;               // the window is closed at this sleep
        void (*game)();
        RunEnd end;
        const char* told;
        std::vector<bool> endless_sleeps;  // until_key of each sleep with no deadline
    };
    // clang-format off
    const Case cases[] = {
        {"EXIT", live, {}, {}, {}, [] { delay(20), platform::exit(3); },
         {EndReason::exit, 3, game_ms(20)}, "exit 3 at 20 ms", {}},
        {"the game returns", empty_replay, {}, {}, {}, [] { delay(20); },
         {EndReason::exit, 0, game_ms(20)}, "exit 0 at 20 ms", {}},
        {"a replay's time limit", limited, {}, {}, {}, [] { delay(20), delay(20); },
         {EndReason::time_limit, stopped_status, game_ms(25)}, "time limit at 25 ms", {}},
        {"a replay with no key left, nobody watching", empty_replay, {{5, plain_key('a'), 1}}, {}, {},
         [] { getch(), getch(); },
         {EndReason::waiting_for_key, stopped_status, game_ms(5)}, "waiting for a key at 5 ms", {}},
        {"a watched replay with no key left: its last picture stays until the watcher stops", watched_replay,
         {}, {{2, {plain_key(27)}}}, {}, [] { delay(10), getch(); },
         {EndReason::waiting_for_key, stopped_status, game_ms(10)}, "waiting for a key at 10 ms", {true}},
        {"the window closed in a delay: at the time the delay began", live, {}, {}, 2,
         [] { delay(10), delay(10); },
         {EndReason::window_closed, stopped_status, game_ms(10)}, "window closed at 10 ms", {}},
        {"the window closed while a live game waits for a key", live, {}, {}, 1, [] { getch(); },
         {EndReason::window_closed, stopped_status, game_ms(0)}, "window closed at 0 ms", {true}},
        {"a watcher's key of no meaning changes nothing; Esc stops watching", watched_replay, {},
         {{1, {plain_key('k')}}, {2, {plain_key(27)}}}, {}, [] { delay(10), delay(10), delay(10); },
         {EndReason::stopped_watching, stopped_status, game_ms(20)}, "stopped watching at 20 ms", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh device for each case, as its sleep count and its clock carry on from one run to
        // the next.
        ScriptedDevice device;
        device.keys_at_sleep = c.keys_at_sleep;
        device.stop_at_sleep = c.stop_at_sleep;
        const Ran ran = run_game(device, c.settings(), c.game, nullptr, c.keys);
        EXPECT_EQ(ran.end.reason, c.end.reason) << c.name;
        EXPECT_EQ(ran.end.status, c.end.status) << c.name;
        EXPECT_EQ(ran.end.at, c.end.at) << c.name;
        // Compares the whole list, so a run whose end was told twice, or not at all, fails as
        // well.
        EXPECT_EQ(ran.told, std::vector<std::string>{c.told}) << c.name;
        // An unwatched replay out of keys ends without such a sleep, while a watched one sleeps on
        // until the watcher's key.
        EXPECT_EQ(device.endless_sleeps, c.endless_sleeps) << c.name;
    }
}

TEST(Run, TheTraceIsStampedWithTheGamesClockUnlessAskedForRealTime) {
    for (const bool real : {false, true}) {
        ScriptedDevice device;
        device.drawing = milliseconds{3};
        RunSettings settings = replay_of();
        settings.trace_real_time = real;
        testing_support::RecordingTracer tracer;
        // A call is stamped as it begins, so the closing kbhit is what shows when the second delay
        // was over.
        const auto frame = [] { delay(10), delay(10), kbhit(); };
        run_game(device, settings, frame, &tracer);
        std::vector<std::int64_t> stamps;
        for (const auto& call : tracer.calls) stamps.push_back(call.t_us);
        // Real time: each wait ends at its time on the run (real_pace.h) and then 3 ms of drawing.
        const std::vector<std::int64_t> expected = real ? std::vector<std::int64_t>{0, 13'000, 23'000}
                                                        : std::vector<std::int64_t>{0, 10'000, 20'000};
        // In real time the first delay ends at 10 ms and drawing makes it 13. The second is still
        // due at 20, not at 23, and drawing makes that 23 rather than 26.
        EXPECT_EQ(stamps, expected);
    }
}

}  // namespace
}  // namespace platform
