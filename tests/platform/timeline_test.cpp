// A run as a timeline: seeking, pausing, speeds, taking over and resuming, each held to what a
// replay of the same keys does unwatched, as the simulator plays it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "tests/platform/scripted_device.h"

namespace platform {
namespace {

using std::chrono::milliseconds;
using testing_support::CopiedCall;
using testing_support::RecordingTracer;
using testing_support::ScriptedDevice;

// A game whose picture says which frame it is at and which keys came, with a wait for a key
// in the middle (from 1500 ms until the key at 1600 ms).
void probe_game() {
    int driver = 0, mode = 0;
    initgraph(&driver, &mode, "");
    for (int frame = 0;; ++frame) {
        while (kbhit()) {
            const int code = getch();
            setcolor(code % 15 + 1);
            rectangle(code, 100, code + 5, 105);
        }
        setcolor(frame % 15 + 1);
        rectangle(frame % 600, 10, frame % 600 + 3, 13);
        if (frame == 150) getch();
        delay(10);
    }
}

const std::vector<ScriptedKey> probe_keys = {
    {300, plain_key('a'), 1}, {700, plain_key('b'), 1}, {1600, plain_key('c'), 1}, {2000, plain_key('d'), 1}};
constexpr GameTime probe_length = at_ms(2500);

constexpr Key space = platform::plain_key(' ');
constexpr Key enter = platform::plain_key(13);
constexpr Key left = platform::extended_key(75);

// The replay as the simulator plays it, unwatched, to 2500 ms: its calls, and the picture
// shown at `at`.
struct Unwatched {
    std::vector<CopiedCall> calls;
    std::optional<Picture> picture;
};
Unwatched unwatched(const std::vector<ScriptedKey>& keys, std::optional<GameTime> at = {}) {
    ScriptedDevice device;  // real time is the game's clock here: nothing draws for long
    if (at) device.keep_picture_at = RealTime{at->time_since_epoch()};
    RunSettings settings = testing_support::replayed();
    settings.limit = probe_length;
    RecordingTracer tracer;
    testing_support::run_game(device, keys, settings, probe_game, &tracer);
    return {tracer.calls, device.kept_picture};
}

// The calls of `run`, a prefix of those of `whole`: the same calls with the same arguments and
// results at the same times.
void expect_prefix(const std::vector<CopiedCall>& run, const std::vector<CopiedCall>& whole,
                   const char* name) {
    ASSERT_LE(run.size(), whole.size()) << name;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const CopiedCall& a = run[i];
        const CopiedCall& b = whole[i];
        ASSERT_TRUE(a.t_us == b.t_us && a.op == b.op && a.args == b.args && a.ret == b.ret)
            << name << ": call " << i << " " << a.op << " at " << a.t_us << " us, unwatched " << b.op
            << " at " << b.t_us << " us";
    }
}

TEST(Timeline, ASeekLandsExactlyWhereTheUnwatchedReplayIsThen) {
    struct Case {
        const char* name;
        std::map<int, std::vector<Key>> keys_at_sleep;
        std::map<int, GameTime> seek_at_sleep;
        int stop_at_sleep;
        GameTime lands;
        int restarts;
    };
    // Watched from the start, each frame is one sleep: sleep N ends at N * 10 ms.
    const Case cases[] = {
        {"forward, paused, from the timeline", {{1, {space}}}, {{2, at_ms(1234)}}, 3, at_ms(1234), 0},
        {"back, paused, from the timeline: the game starts again",
         {{50, {space}}},
         {{51, at_ms(200)}},
         52,
         at_ms(200),
         1},
        {"into a wait for a key: it lands inside it", {{1, {space}}}, {{2, at_ms(1550)}}, 3, at_ms(1550), 0},
        {"past the end: at the replay's last moment",
         {{1, {space}}},
         {{2, at_ms(99'000)}},
         3,
         probe_length,
         0},
        {"5 s back from 300 ms: at the start, then paused a frame on",
         {{30, {left}}, {31, {space}}},
         {},
         32,
         at_ms(10),
         1},
    };
    for (const Case& c : cases) {
        ScriptedDevice device;
        device.keys_at_sleep = c.keys_at_sleep;
        device.seek_at_sleep = c.seek_at_sleep;
        device.stop_at_sleep = c.stop_at_sleep;
        RecordingTracer tracer;
        const auto ran = testing_support::run_game(
            device, probe_keys, testing_support::replayed(true, probe_length), probe_game, &tracer);
        EXPECT_EQ(ran.restarts, c.restarts) << c.name;
        ASSERT_FALSE(device.watched.empty()) << c.name;
        ASSERT_TRUE(device.watched.back()) << c.name;
        EXPECT_EQ(device.watched.back()->at, c.lands) << c.name;
        EXPECT_TRUE(device.watched.back()->paused) << c.name;
        const Unwatched reference = unwatched(probe_keys, c.lands);
        ASSERT_FALSE(device.standing_pictures.empty()) << c.name;
        ASSERT_TRUE(reference.picture || c.lands == probe_length) << c.name;
        if (reference.picture) {
            EXPECT_TRUE(device.standing_pictures.back().pixels == reference.picture->pixels) << c.name;
        }
        expect_prefix(tracer.calls, reference.calls, c.name);
        EXPECT_FALSE(tracer.calls.empty()) << c.name;
    }
}

TEST(Timeline, PausedTheClockStandsAndTheSpeakerIsSilent_AFrameStepMovesTenMs) {
    ScriptedDevice device;
    // Sleeps 4, 6 and 8 stand (no deadline); 5 and 7 are the steps.
    device.keys_at_sleep = {{3, {space}}, {4, {platform::plain_key('.')}}, {6, {platform::plain_key('.')}}};
    device.stop_at_sleep = 8;
    const auto ran = testing_support::run_game(device, probe_keys,
                                               testing_support::replayed(true, probe_length), probe_game);
    EXPECT_EQ(ran.end.at, at_ms(50));
    EXPECT_EQ(device.endless_sleeps.size(), 3u);  // paused at 30, 40 and 50 ms
    ASSERT_FALSE(device.sounds.empty());
    EXPECT_EQ(device.sounds.back(), 0);
    std::vector<std::int64_t> paused_at;
    for (const auto& state : device.watched)
        if (state && state->paused && (paused_at.empty() || paused_at.back() != whole_ms(state->at)))
            paused_at.push_back(whole_ms(state->at));
    EXPECT_EQ(paused_at, (std::vector<std::int64_t>{30, 40, 50}));
}

TEST(Timeline, EachSpeedGivesAFrameItsShareOfRealTime) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        microseconds frame;
    };
    const Key faster = platform::plain_key(']'), slower = platform::plain_key('['),
              normal = platform::plain_key(8);
    const Case cases[] = {
        {"1x", {}, microseconds{10'000}},
        {"2x", {faster}, microseconds{5'000}},
        {"8x", {faster, faster, faster}, microseconds{1'250}},
        {"1/8x", {slower, slower, slower, slower}, microseconds{80'000}},
        {"back to 1x", {faster, faster, normal}, microseconds{10'000}},
        {"as fast as the machine allows", {faster, faster, faster, faster, faster}, microseconds{0}},
    };
    for (const Case& c : cases) {
        ScriptedDevice device;
        device.keys_at_sleep = {{2, c.keys}};
        device.stop_at_sleep = 6;
        testing_support::run_game(device, probe_keys, testing_support::replayed(true, probe_length),
                                  probe_game);
        ASSERT_GE(device.slept_for.size(), 5u) << c.name;
        // The sleep after the keys may still be re-anchoring; the next ones are the speed's.
        EXPECT_EQ(device.slept_for[3], c.frame) << c.name;
        EXPECT_EQ(device.slept_for[4], c.frame) << c.name;
    }
}

TEST(Timeline, AGameTakenOverIsRecordedAsTheReplaysKeysThenThePlayersAndPlaysBackExactly) {
    ScriptedDevice device;
    device.keys_at_sleep = {
        {100, {enter}}, {110, {platform::plain_key('x')}}, {120, {platform::plain_key('y')}}};
    device.stop_at_sleep = 130;
    RecordingTracer tracer;
    const auto ran = testing_support::run_game(
        device, probe_keys, testing_support::replayed(true, probe_length), probe_game, &tracer);
    // Taken over at 1000 ms, where the wait then ends at once: x came at the end of the 9th
    // frame after.
    EXPECT_EQ(ran.recorded, "@300 a @700 b @1090 x @1190 y ");
    ASSERT_FALSE(device.watched.empty());
    EXPECT_FALSE(device.watched.back());  // nobody watches once the game is taken over
    const KeyScript recorded = parse_key_script(ran.recorded);
    expect_prefix(tracer.calls, unwatched(recorded.keys).calls, "taken over");
    EXPECT_GT(tracer.calls.back().t_us, 1'200'000);
}

TEST(Timeline, AResumedGameGoesAtFullSpeedToItsEndThenStandsUntilTheFirstKey) {
    ScriptedDevice device;
    device.keys_at_sleep = {{1, {platform::plain_key('z')}}};
    device.stop_at_sleep = 4;
    RunSettings settings;
    settings.fast_until = at_ms(2200);
    settings.then = RunSettings::Then::live_after_key;
    RecordingTracer tracer;
    const auto ran = testing_support::run_game(device, probe_keys, settings, probe_game, &tracer);
    // 220 frames went by at full speed, none shown or slept through: the first sleep is the
    // one that stands.
    EXPECT_LT(device.shows, 5);
    ASSERT_FALSE(device.endless_sleeps.empty());
    EXPECT_EQ(device.endless_sleeps.front(), true);
    EXPECT_EQ(device.resumed, (std::vector<std::optional<GameTime>>{at_ms(2200), std::nullopt}));
    EXPECT_EQ(ran.recorded, "@300 a @700 b @1600 c @2000 d @2210 z ");
    expect_prefix(tracer.calls, unwatched(parse_key_script(ran.recorded).keys).calls, "resumed");
}

TEST(Timeline, WhileThePlayerIsAwayRealTimeStandsStillForTheGame) {
    ScriptedDevice device;
    device.away_at_sleep = 1;
    device.away_for = std::chrono::seconds{5};
    device.keys_at_sleep = {{2, {platform::plain_key('k')}}};
    device.stop_at_sleep = 3;
    const auto ran = testing_support::run_game(device, {}, testing_support::live(), [] {
        getch();
        getch();
    });
    // The key came as the wait began, on the game's clock: not five seconds into it.
    EXPECT_EQ(ran.recorded, "@1 k ");
}

}  // namespace
}  // namespace platform
