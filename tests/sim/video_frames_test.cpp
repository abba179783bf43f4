// Which picture each frame of a video gets, from the waits the run reports.
#include "sim/video_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/error.h"

namespace sim {
namespace {

// One colour over the whole picture lets a test tell pictures apart by any single pixel.
platform::Picture filled(std::uint8_t colour) {
    platform::Picture picture;
    picture.pixels.fill(colour);
    return picture;
}

// Both vectors grow by one entry for each frame handed out, so the same position in each belongs
// to the same frame.
struct Frames {
    std::vector<std::int64_t> indexes;
    std::vector<int> colours;  // the first pixel of each
};

// Moments lie 10 ms apart counting from from_us, and to_us itself is left out. From 31 to 52 ms
// they are 31, 41 and 51, which fall in a, in b and after the last wait, giving 1, 2, 3. From 10
// to 30 ms only 10 and 20 count.
TEST(VideoFrames, EachFrameIsThePictureOfTheWaitThatHoldsItsMoment) {
    const auto a = filled(1), b = filled(2), c = filled(3);
    struct Case {
        std::string name;
        std::int64_t from_us;
        std::optional<std::int64_t> to_us;
        std::vector<int> colours;
    };
    // Waits: a from 5 to 32 ms, b from 32 to 42 ms, then the run ends at 55 ms showing c.
    const Case cases[] = {
        {"the whole run", 0, std::nullopt, {1, 1, 1, 1, 2, 3}},
        {"from a frame's moment", 30'000, std::nullopt, {1, 2, 3}},
        {"between moments", 31'000, 52'000, {1, 2, 3}},
        {"within one wait", 10'000, 30'000, {1, 1}},
        {"its last moment just before its end", 0, 40'001, {1, 1, 1, 1, 2}},
    };
    for (const Case& c_ : cases) {
        SCOPED_TRACE(c_.name);
        Frames got;
        VideoFrames frames(c_.from_us, c_.to_us, 10'000,
                           [&](std::int64_t index, const platform::Picture& picture) {
                               got.indexes.push_back(index);
                               got.colours.push_back(picture.pixels[0]);
                           });
        // The first wait begins at 5 ms, yet the frame at 0 is expected to show a too.
        frames.waited(5'000, 32'000, a);
        frames.waited(32'000, 42'000, b);
        EXPECT_EQ(frames.finish(55'000, c), static_cast<std::int64_t>(c_.colours.size()));
        EXPECT_EQ(got.colours, c_.colours);
        // Indexes count from 0 whatever from_us is.
        for (std::size_t i = 0; i < got.indexes.size(); ++i)
            EXPECT_EQ(got.indexes[i], static_cast<std::int64_t>(i));
    }
}

TEST(VideoFrames, ASpanOutsideTheRunIsRefusedAtItsEnd) {
    const auto a = filled(1);
    struct Case {
        std::int64_t from_us;
        std::optional<std::int64_t> to_us;
        std::string message;
    };
    const Case cases[] = {
        {45'000, std::nullopt, "the video span starts at 45 ms, and the run ended at 45 ms"},
        {0, 50'000, "the video span ends at 50 ms, after the run's end at 45 ms"},
    };
    for (const Case& c : cases) {
        VideoFrames frames(c.from_us, c.to_us, 10'000, [](std::int64_t, const platform::Picture&) {});
        // This stands outside the try because a bad span must not throw here: the run's end is
        // known only at finish.
        frames.waited(0, 45'000, a);
        try {
            frames.finish(45'000, a);
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(VideoFrames, AWaitPastTheLongestVideoIsRefusedBeforeItsFrames) {
    int count = 0;
    VideoFrames frames(0, std::nullopt, 10'000, [&](std::int64_t, const platform::Picture&) { ++count; });
    // At 10 ms a frame, 25 hours would be 9,000,000 frames; a count of 0 shows the throw comes
    // before the first. The LL keeps the product from overflowing int.
    EXPECT_THROW(frames.waited(0, 25LL * 3600 * 1'000'000, filled(1)), Error);
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace sim
