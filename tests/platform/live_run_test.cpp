#include "platform/hosting/run/live_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/hosting/replay/key_script.h"
#include "platform/hosting/replay/replay_recording.h"
#include "platform/key_queue.h"

namespace platform {
namespace {

// What the run puts on record, as the replay's own lines.
struct Recorded final : KeyLog {
    void typed(std::int64_t at_ms, std::span<const ScriptedKey> keys) override {
        std::string line = "@" + std::to_string(at_ms);
        for (const ScriptedKey& key : keys) line += " " + key_script_token(key);
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

std::vector<int> taken(KeyQueue& queue) {
    std::vector<int> codes;
    while (auto code = queue.pop()) codes.push_back(*code);
    return codes;
}

class LiveRunTest : public ::testing::Test {
protected:
    Recorded log;
    LiveRun run{&log};
    KeyQueue queue;
};

TEST_F(LiveRunTest, TheClockMovesOnlyByWhatTheGameWaitsFor) {
    EXPECT_EQ(run.now().time_since_epoch().count(), 0);
    run.waited_until(GameTime{microseconds{10'000}}, queue);
    run.waited_until(GameTime{microseconds{10'000}}, queue);  // delay(0)
    EXPECT_EQ(run.now().time_since_epoch().count(), 10'000);
    // A wait for a key lasts what it lasted, in whole ms up, and at least one.
    const std::pair<std::int64_t, std::int64_t> waits[] = {
        {0, 11'000}, {1, 12'000}, {999, 13'000}, {1000, 14'000}, {1001, 16'000}, {2'500'400, 2'517'000}};
    for (const auto& [real_us, clock_us] : waits) {
        run.waited_for_key(microseconds{real_us}, queue);
        EXPECT_EQ(run.now().time_since_epoch().count(), clock_us) << real_us;
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(LiveRunTest, AKeyIsLetInAtTheFirstLookSinceTheClockMoved) {
    run.arrivals().push(platform::plain_key('a'));
    run.look(queue);  // the first look of the run, at 0
    EXPECT_EQ(taken(queue), std::vector<int>{'a'});

    run.arrivals().push(platform::plain_key('b'));
    run.look(queue);  // a second look at 0: a replay typed everything due at 0 at the first
    EXPECT_TRUE(queue.empty());
    run.waited_until(GameTime{microseconds{10'000}}, queue);
    EXPECT_EQ(taken(queue), std::vector<int>{'b'});

    run.look(queue);
    run.arrivals().push(platform::extended_key(72));
    run.arrivals().push(platform::extended_key(72));
    run.arrivals().push(platform::plain_key(13));
    run.look(queue);
    run.waited_until(GameTime{microseconds{20'000}}, queue);
    EXPECT_EQ(taken(queue), (std::vector<int>{0, 72, 0, 72, 13}));

    run.arrivals().push(platform::plain_key('p'));
    run.waited_for_key(microseconds{0}, queue);  // came too late for the look; the clock moves a millisecond
    EXPECT_EQ(taken(queue), std::vector<int>{'p'});

    EXPECT_EQ(log.lines, (std::vector<std::string>{"@0 a", "@10 b", "@20 up*2 enter", "@21 p"}));
}

TEST_F(LiveRunTest, WhatAFullQueueDropsIsOnRecordAsTyped) {
    for (std::size_t i = 0; i < KeyQueue::capacity - 1; ++i) queue.push(platform::plain_key('x'));
    run.arrivals().push(platform::plain_key('y'));
    run.arrivals().push(platform::extended_key(80));  // one place left: the pair does not fit
    run.arrivals().push(platform::plain_key('z'));
    run.look(queue);
    EXPECT_EQ(queue.size(), KeyQueue::capacity);
    EXPECT_EQ(log.lines, std::vector<std::string>{"@0 y down z"});
}

TEST(ReplayRecording, HeadEpochKeysMarksAndEndAreLinesAScriptReadsBack) {
    std::vector<std::string> lines;
    ReplayRecording replay("quorbinex 1.0.0", 1766500000,
                           [&](std::string_view line) { lines.emplace_back(line); });
    const ScriptedKey keys[] = {
        {5300, plain_key(13), 1}, {5300, extended_key(80), 3}, {5300, plain_key('#'), 1}};
    replay.typed(5300, keys);
    replay.typed(5310, std::span(keys).first(1));
    replay.reached(6309);  // under a second since the last line: nothing to note
    replay.reached(6310);
    replay.ended(7000, "exit 1 at 7000 ms");
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "# QUORBINEX replay, recorded by quorbinex 1.0.0 on 2025-12-23 14:26:40 UTC\n");
    EXPECT_EQ(lines[3], "epoch:1766500000\n");
    EXPECT_EQ(lines[4], "+5300 enter down*3 code:35\n");
    EXPECT_EQ(lines[5], "+10 enter\n");
    EXPECT_EQ(lines[6], "+1000\n");
    EXPECT_EQ(lines[7], "+690\n");
    EXPECT_EQ(lines[8], "# end: exit 1 at 7000 ms\n");
    std::string joined;
    for (const std::string& line : lines) joined += line;
    const KeyScript script = parse_key_script(joined);
    EXPECT_EQ(script.epoch_seconds, 1766500000);
    ASSERT_EQ(script.keys.size(), 4u);
    EXPECT_EQ(script.keys[1].presses, 3);
    EXPECT_TRUE(script.keys[1].key.extended);
    EXPECT_EQ(script.keys[3].at_ms, 5310);
    // The marks say how far the run got, past its last key.
    EXPECT_EQ(script.end_ms, 7000);
}

// The head's date is the epoch's in UTC, leap days and the years before 1970 with it; an epoch
// past the calendar's years is said to be unknown rather than a wrong date.
TEST(ReplayRecording, HeadSaysTheEpochsDateInUtc) {
    const struct {
        std::int64_t epoch_seconds;
        const char* date;
    } cases[] = {
        {0, "1970-01-01 00:00:00 UTC"},
        {-1, "1969-12-31 23:59:59 UTC"},
        {951782400, "2000-02-29 00:00:00 UTC"},
        {253402300799, "9999-12-31 23:59:59 UTC"},
        {-62135596800, "0001-01-01 00:00:00 UTC"},
        {-62135596801, "0000-12-31 23:59:59 UTC"},
        {-62167219201, "-001-12-31 23:59:59 UTC"},
        {971890963199, "32767-12-31 23:59:59 UTC"},
        {971890963200, "an unknown date"},
        {std::numeric_limits<std::int64_t>::max(), "an unknown date"},
        {std::numeric_limits<std::int64_t>::min(), "an unknown date"},
    };
    for (const auto& [epoch_seconds, date] : cases) {
        std::vector<std::string> lines;
        ReplayRecording replay("quorbinex 1.0.0", epoch_seconds,
                               [&](std::string_view line) { lines.emplace_back(line); });
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], std::string("# QUORBINEX replay, recorded by quorbinex 1.0.0 on ") + date + "\n")
            << epoch_seconds;
    }
}

// A session longer than a script may be (a key every frame for hours): the replay stops at the
// bound with a line saying so, and stays one the programs play: no mark after it says it went further.
TEST(ReplayRecording, AReplayFullOfPressesSaysSoAndIsStillAScript) {
    std::string text;
    ReplayRecording replay("quorbinex 1.0.0", 1766500000, [&](std::string_view line) { text += line; });
    const ScriptedKey one[] = {{0, plain_key('a'), 1}};
    const ScriptedKey two[] = {{0, plain_key('a'), 1}, {0, plain_key('b'), 1}};
    for (std::int64_t at = 1; at < most_key_presses; ++at) replay.typed(at * 20, one);
    replay.typed(most_key_presses * 20, two);  // one press too many, in the same line as the last
    replay.typed(most_key_presses * 20 + 20, one);
    replay.ended(30'000'000, "exit 1 at 30000000 ms");
    EXPECT_TRUE(
        text.ends_with("+20 a\n# full: this replay holds 999999 key presses, and a replay may hold no "
                       "more than 1000000: the run went on from 20000000 ms without it\n"
                       "# end: exit 1 at 30000000 ms\n"))
        << text.substr(text.size() - 300);
    const CheckedKeyScript script = check_key_script(text);
    EXPECT_FALSE(script.error) << *script.error;
    EXPECT_EQ(script.script.keys.size(), 999999u);
}

}  // namespace
}  // namespace platform
