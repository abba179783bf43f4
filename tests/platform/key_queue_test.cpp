/*
 * Pins what the key queue hands back and what it refuses when room runs out. Each test pushes
 * whole keys and reads them back as single codes. Size and capacity count codes, so an extended
 * key takes two places.
 */
#include "platform/key_queue.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The loop asks whether a code came, not what it is, so the 0 that leads an extended key does not
// end it.
std::vector<int> drain(KeyQueue& queue) {
    std::vector<int> codes;
    while (auto code = queue.pop()) codes.push_back(*code);
    return codes;
}

TEST(KeyQueue, GivesCodesOldestFirstAndExtendedKeysAsZeroThenScanCode) {
    KeyQueue queue;
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(queue.pop().has_value());
    EXPECT_TRUE(queue.push(platform::plain_key(13)));
    EXPECT_TRUE(queue.push(platform::extended_key(72)));
    EXPECT_TRUE(queue.push(platform::plain_key('d')));
    EXPECT_EQ(queue.size(), 4u);
    EXPECT_EQ(drain(queue), (std::vector<int>{13, 0, 72, 'd'}));
    EXPECT_TRUE(queue.empty());
}

TEST(KeyQueue, AFloodDropsTheNewestCodes) {
    KeyQueue queue;
    // Were the oldest code dropped instead, the front would no longer be 0.
    for (std::size_t i = 0; i < KeyQueue::capacity; ++i) {
        ASSERT_TRUE(queue.push(platform::plain_key(static_cast<std::uint8_t>(i % 251))));
    }
    EXPECT_FALSE(queue.push(platform::plain_key(7)));
    EXPECT_EQ(queue.size(), KeyQueue::capacity);
    const auto codes = drain(queue);
    ASSERT_EQ(codes.size(), KeyQueue::capacity);
    EXPECT_EQ(codes.front(), 0);
    EXPECT_EQ(codes.back(), static_cast<int>((KeyQueue::capacity - 1) % 251));
}

TEST(KeyQueue, AnExtendedKeyGoesInWholeOrNotAtAll) {
    KeyQueue queue;
    // One place stays free: too few for the pair 0, 80, but enough for the plain key after it.
    for (std::size_t i = 0; i + 1 < KeyQueue::capacity; ++i) ASSERT_TRUE(queue.push(platform::plain_key(1)));
    EXPECT_FALSE(queue.push(platform::extended_key(80)));
    EXPECT_EQ(queue.size(), KeyQueue::capacity - 1);
    EXPECT_TRUE(queue.push(platform::plain_key(2)));
    EXPECT_FALSE(queue.push(platform::extended_key(80)));

    KeyQueue room_for_two;
    for (std::size_t i = 0; i + 2 < KeyQueue::capacity; ++i)
        ASSERT_TRUE(room_for_two.push(platform::plain_key(1)));
    EXPECT_TRUE(room_for_two.push(platform::extended_key(80)));
    EXPECT_EQ(room_for_two.size(), KeyQueue::capacity);
}

}  // namespace
}  // namespace platform
