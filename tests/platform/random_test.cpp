#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/machine.h"
#include "platform/hosting/idle_host.h"
#include "tests/platform/recording_tracer.h"

namespace platform {
namespace {

// The generator's rule, written out afresh: state := state * 22695477 + 1 mod 2^32, bits 16..30.
std::vector<int> expected_values(std::uint32_t seed, int count) {
    std::vector<int> values;
    std::uint64_t state = seed;
    for (int i = 0; i < count; ++i) {
        state = (state * 22695477ull + 1ull) % (1ull << 32);
        values.push_back(static_cast<int>((state / 65536) % 32768));
    }
    return values;
}

std::vector<int> drawn_values(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(platform::rand());
    return values;
}

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { attach(host_); }
    IdleHost host_;
};

TEST_F(RandomTest, FollowsTheGeneratorFromEachSeed) {
    for (const std::uint32_t seed : {0u, 1u, 2u, 12345u, 0xFFFFu, 0xFFFF'FFFFu}) {
        platform::srand(seed);
        EXPECT_EQ(drawn_values(1000), expected_values(seed, 1000)) << "seed " << seed;
    }
}

TEST_F(RandomTest, FirstValuesAfterSeedOne) {
    platform::srand(1);
    // 1 * 22695477 + 1 = 22695478 = 0x015A4E36: bits 16..30 give 0x15A.
    EXPECT_EQ(platform::rand(), 0x15A);
    const auto expected = expected_values(1, 5);
    EXPECT_EQ(expected.front(), 0x15A);
    EXPECT_EQ(drawn_values(4), std::vector<int>(expected.begin() + 1, expected.end()));
}

TEST_F(RandomTest, PowerOnStateIsSeedOneAndValuesStayInRange) {
    const auto first = drawn_values(200);
    EXPECT_EQ(first, expected_values(1, 200));
    platform::srand(987654321u);
    for (const int value : drawn_values(10000)) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, rand_max);
    }
}

TEST_F(RandomTest, ReseedingRepeatsTheSequence) {
    platform::srand(4242);
    const auto once = drawn_values(50);
    platform::srand(4242);
    EXPECT_EQ(drawn_values(50), once);
}

}  // namespace
}  // namespace platform
