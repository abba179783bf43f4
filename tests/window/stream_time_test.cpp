#include <gtest/gtest.h>

#include "window/audio.h"

namespace window {
namespace {

// 441 samples at 44.1 kHz are 10 ms of sound.
StreamPosition after_request(std::int64_t rendered_samples, std::int64_t request_host_us,
                             std::int64_t last_change_us = 0) {
    return {rendered_samples, 44100, request_host_us, last_change_us};
}

TEST(StreamTime, AChangeRightAfterARequestGoesAtTheStartOfTheNextBuffer) {
    EXPECT_EQ(stream_time_us(after_request(441, 50'000), 50'000), 10'000);
}

TEST(StreamTime, AChangeLaterGoesAsFarIntoTheNextBuffer) {
    EXPECT_EQ(stream_time_us(after_request(441, 50'000), 52'500), 12'500);
}

TEST(StreamTime, ToneLengthsSurviveTheDevicesRequests) {
    // A tone started just after one request and stopped 100 ms later, after the device has
    // asked for ten more buffers of 10 ms each at a steady pace.
    const std::int64_t start = stream_time_us(after_request(441, 50'000), 51'000);
    const std::int64_t stop = stream_time_us(after_request(441 * 11, 150'000, start), 151'000);
    EXPECT_EQ(stop - start, 100'000);
}

TEST(StreamTime, NeverGoesIntoWhatIsAlreadyRendered) {
    // The host's clock reads earlier than the request, as it may across threads.
    EXPECT_EQ(stream_time_us(after_request(441, 50'000), 49'000), 10'000);
}

TEST(StreamTime, NeverGoesBeforeTheChangeBefore) {
    EXPECT_EQ(stream_time_us(after_request(441, 50'000, 15'000), 50'100), 15'000);
}

TEST(StreamTime, RoundsAPartlyRenderedMicrosecondUp) {
    // One sample is 22.68 us: the change may not land inside it.
    EXPECT_EQ(stream_time_us(after_request(1, 0), 0), 23);
}

}  // namespace
}  // namespace window
