#include "platform/hosting/run/real_pace.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform {
namespace {

// The run's first wait, a frame from the clock's 0 at the real second 1, anchors it there: the
// game's clock showing T is real time 1 s + T from then on, while the run keeps pace.
constexpr std::int64_t origin_us = 1'000'000;

// The figures below are microseconds on the game's clock and in real time.
std::int64_t deadline_us(RealPace& pace, std::int64_t from_us, std::int64_t until_us,
                         std::int64_t real_now_us) {
    return pace
        .deadline(GameTime{microseconds{from_us}}, GameTime{microseconds{until_us}},
                  RealTime{microseconds{real_now_us}})
        .time_since_epoch()
        .count();
}

RealPace anchored() {
    RealPace pace;
    EXPECT_EQ(deadline_us(pace, 0, 10'000, origin_us), origin_us + 10'000);
    return pace;
}

struct Wait {
    const char* name;
    std::int64_t from_us;   // the game's clock as the wait begins
    std::int64_t until_us;  // what it waits for
    std::int64_t real_now_us;
    std::int64_t deadline_us;
};

TEST(RealPace, AWaitEndsOnTheRunsTimeUnlessTheRunIsAFrameOff) {
    const Wait waits[] = {
        {"on time: the drawing since the last wait does not lengthen the frame", 10'000, 20'000, 1'010'400,
         1'020'000},
        {"woken late: the next frame is as much shorter", 10'000, 20'000, 1'011'300, 1'020'000},
        {"a little behind", 10'000, 20'000, 1'019'000, 1'020'000},
        {"a frame behind, the most that is made up", 10'000, 20'000, 1'020'000, 1'020'000},
        {"far behind (a long draw): afresh from now, no hurry", 10'000, 20'000, 1'035'000, 1'045'000},
        {"after a window frozen 3 s: afresh from now", 10'000, 20'000, 4'010'000, 4'020'000},
        {"after a key wait of 2.5004 s, which the clock counts as 2.501 s", 2'511'000, 2'521'000, 3'510'700,
         3'521'000},
        {"ahead by more than a frame (key waits of 1 ms that took none): afresh from now", 25'000, 35'000,
         1'010'000, 1'020'000},
        {"delay(0) a little behind: now, never before", 10'000, 10'000, 1'012'000, 1'012'000},
        {"a time already past: now", 10'000, 5'000, 1'010'000, 1'010'000},
    };
    for (const Wait& wait : waits) {
        RealPace pace = anchored();
        EXPECT_EQ(deadline_us(pace, wait.from_us, wait.until_us, wait.real_now_us), wait.deadline_us)
            << wait.name;
    }
}

TEST(RealPace, TheFirstWaitAnchorsTheRunAtThePresent) {
    RealPace pace;  // the game waited for a key first: its clock is at 2 s
    EXPECT_EQ(deadline_us(pace, 2'000'000, 2'010'000, 7'000'000), 7'010'000);
    EXPECT_EQ(deadline_us(pace, 2'010'000, 2'020'000, 7'010'500), 7'020'000);
}

TEST(RealPace, AfterAPauseTheFramesGoOnFromTheNewAnchor) {
    RealPace pace = anchored();
    // The window is away 500 ms inside the second frame's wait; the frames after it keep their
    // length from where the run picked up again, not a burst of short ones.
    EXPECT_EQ(deadline_us(pace, 10'000, 20'000, 1'010'300), 1'020'000);
    EXPECT_EQ(deadline_us(pace, 20'000, 30'000, 1'520'300), 1'530'300);
    EXPECT_EQ(deadline_us(pace, 30'000, 40'000, 1'530'600), 1'540'300);
    EXPECT_EQ(deadline_us(pace, 40'000, 50'000, 1'540'900), 1'550'300);
}

}  // namespace
}  // namespace platform
