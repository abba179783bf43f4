#include "platform/hosting/run/watching.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scan_codes.h"

namespace platform {
namespace {

TEST(Watching, TheSpeedsStepFromAnEighthToEightTimesAndThenAsFastAsPossible) {
    std::vector<std::string> up;
    Speed speed;
    for (int i = 0; i < 4; ++i) speed = speed.slower();
    for (int i = 0; i < 9; ++i, speed = speed.faster()) up.push_back(speed.told());
    EXPECT_EQ(up, (std::vector<std::string>{"1/8x", "1/4x", "1/2x", "1x", "2x", "4x", "8x", "max", "max"}));
    EXPECT_EQ(Speed{}.slower().slower().slower().slower().told(), "1/8x");
    EXPECT_EQ(Speed{}.faster().real_for(microseconds{10'000}), microseconds{5'000});
    EXPECT_EQ(Speed{}.slower().game_for(microseconds{10'000}), microseconds{5'000});
}

TEST(Watching, EachVideoPlayersKeyHasItsCommandAndTheGamesLettersHaveNone) {
    using std::chrono::seconds;
    struct Case {
        std::uint8_t code;
        bool extended;
        std::optional<WatchAction> action;
        milliseconds by{};
    };
    const Case cases[] = {
        {' ', false, WatchAction::pause_or_play},
        {'.', false, WatchAction::next_frame},
        {scan::left, true, WatchAction::seek_by, -seconds{5}},
        {scan::right, true, WatchAction::seek_by, seconds{5}},
        {scan::up, true, WatchAction::seek_by, seconds{60}},
        {scan::down, true, WatchAction::seek_by, -seconds{60}},
        {scan::home, true, WatchAction::to_start},
        {scan::end, true, WatchAction::to_end},
        {'[', false, WatchAction::slower},
        {']', false, WatchAction::faster},
        {8, false, WatchAction::normal_speed},
        {13, false, WatchAction::take_over},
        {27, false, WatchAction::stop},
        // H and P are the codes of Up and Down, but not extended: the game's, not a watcher's.
        {scan::up, false, std::nullopt},
        {scan::down, false, std::nullopt},
        {'p', false, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto command = watch_command(c.code, c.extended);
        ASSERT_EQ(command.has_value(), c.action.has_value()) << int{c.code};
        if (!command) continue;
        EXPECT_EQ(command->action, *c.action) << int{c.code};
        EXPECT_EQ(command->by, c.by) << int{c.code};
    }
}

TEST(Watching, TheClockReadsMinutesSecondsAndHundredths) {
    EXPECT_EQ(clock_told(at_ms(83'405)), "1:23.40");
    EXPECT_EQ(clock_told(at_ms(0)), "0:00.00");
    EXPECT_EQ(clock_told(at_ms(3'723'409)), "1:02:03.40");
    EXPECT_EQ(watching_told({at_ms(83'400), at_ms(602'100), Speed{}.faster(), false}),
              "watching 1:23.40 of 10:02.10, 2x");
    EXPECT_EQ(watching_told({at_ms(0), at_ms(1000), Speed{}, true}),
              "watching 0:00.00 of 0:01.00, 1x, paused");
    EXPECT_EQ(resuming_told(at_ms(192'000)), "resumed at 3:12.00: a key plays on");
}

}  // namespace
}  // namespace platform
