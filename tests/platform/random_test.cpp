#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/hosting/run/idle_host.h"
#include "platform/machine.h"
#include "tests/platform/recording_tracer.h"

namespace platform {
namespace {

// The first values of the DOS compilers' generator after srand(1), as their manuals' examples
// print them.
const std::vector<int> seed_one = {346, 130, 10982, 1090, 11656, 7117, 17595, 6415, 22948, 31126};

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

TEST_F(RandomTest, SeedOneGivesTheKnownSequence) {
    platform::srand(1);
    EXPECT_EQ(drawn_values(10), seed_one);
}

TEST_F(RandomTest, PowerOnStateIsSeedOneAndValuesStayInRange) {
    EXPECT_EQ(drawn_values(10), seed_one);
    platform::srand(987654321u);
    for (const int value : drawn_values(10000)) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, rand_max);
    }
}

// Seed 0 steps to the state seed 1 starts from, so it gives 0 and then seed 1's sequence.
TEST_F(RandomTest, SeedZeroIsOneStepBehindSeedOne) {
    platform::srand(1);
    const auto from_one = drawn_values(1000);
    platform::srand(0);
    EXPECT_EQ(platform::rand(), 0);
    EXPECT_EQ(drawn_values(1000), from_one);
}

// The state is 32 bits wide and the values its bits 16 to 30: the seed's top bit only ever
// reaches bit 31, so two seeds that differ there give one sequence, and every lower bit counts.
TEST_F(RandomTest, EveryBitOfTheSeedButTheTopOneMatters) {
    for (const std::uint32_t seed : {1u, 12345u, 0xFFFFu, 0x7FFF'FFFFu}) {
        platform::srand(seed);
        const auto values = drawn_values(1000);
        platform::srand(seed | 0x8000'0000u);
        EXPECT_EQ(drawn_values(1000), values) << "seed " << seed;
        for (int bit = 0; bit < 31; ++bit) {
            platform::srand(seed ^ (1u << bit));
            EXPECT_NE(drawn_values(1000), values) << "seed " << seed << ", bit " << bit;
        }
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
