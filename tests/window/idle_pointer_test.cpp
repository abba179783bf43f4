/*
 * Checks a pointer that hides after two seconds without movement, on times the tests pass in, so
 * nothing waits on a real clock. Each answer depends on the state the calls before it left, so
 * their order matters.
 */
#include "window/presentation/idle_pointer.h"

#include <gtest/gtest.h>

namespace window {
namespace {

constexpr std::int64_t start = 5'000'000;

TEST(IdlePointer, HidesOnceAfterAMomentStillAndShowsWhenMovedAgain) {
    IdlePointer pointer(start);
    EXPECT_EQ(pointer.hide_at_us(), start + 2'000'000);
    EXPECT_FALSE(pointer.hide_due(start + 1'999'999));
    EXPECT_TRUE(pointer.hide_due(start + 2'000'000));
    EXPECT_FALSE(pointer.hide_due(start + 3'000'000));  // hidden already
    EXPECT_EQ(pointer.hide_at_us(), IdlePointer::never);
    EXPECT_TRUE(pointer.moved(start + 4'000'000));
    EXPECT_FALSE(pointer.moved(start + 4'100'000));  // shown already
    // The move at 4.1 seconds returned false yet still restarted the two seconds.
    EXPECT_EQ(pointer.hide_at_us(), start + 6'100'000);
    EXPECT_FALSE(pointer.hide_due(start + 6'000'000));
    EXPECT_TRUE(pointer.hide_due(start + 6'100'000));
}

TEST(IdlePointer, MovingKeepsItShown) {
    IdlePointer pointer(start);
    for (std::int64_t at = start; at < start + 10'000'000; at += 1'000'000) {
        EXPECT_FALSE(pointer.moved(at));
        EXPECT_FALSE(pointer.hide_due(at + 1'999'999));
    }
}

}  // namespace
}  // namespace window
