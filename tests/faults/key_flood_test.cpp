// A flood of 100,000 key codes at one moment, through the simulator's script and host to the
// game's getch: the queue holds no more than its bound, and the codes come out oldest first.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/key_queue.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "sim/options.h"
#include "sim/runner.h"

namespace {

constexpr std::size_t flood_size = 100'000;
constexpr std::size_t bound = platform::KeyQueue::capacity;

struct FloodCase {
    const char* name;
    std::string script;
    // The code the flood's n-th code should be.
    int (*code_at)(std::size_t n);
};

std::string distinct_codes_script() {
    std::string script;
    for (std::size_t n = 0; n < flood_size; ++n) script += "code:" + std::to_string(n % 251) + ' ';
    return script;
}

struct FloodRun {
    sim::RunEnd outcome;
    std::size_t queued_at_first_poll;
    std::vector<int> codes;
};

// A program that looks once, then takes every code that waits, then one more: with no key
// left to come, that last getch ends the run.
FloodRun run_flood(const std::string& script) {
    sim::Options options;
    options.key_script = script;
    FloodRun run{};
    run.outcome = sim::run(options, [&] {
        platform::kbhit();
        run.queued_at_first_poll = platform::machine().keys.size();
        for (std::size_t n = 0; n < bound; ++n) run.codes.push_back(platform::getch());
        EXPECT_EQ(platform::kbhit(), 0);
        platform::getch();
    });
    return run;
}

class KeyFlood : public ::testing::TestWithParam<FloodCase> {};

TEST_P(KeyFlood, TheOldestCodesUpToTheBoundComeOutInOrderAndTheRestAreDropped) {
    const FloodRun run = run_flood(GetParam().script);
    EXPECT_EQ(run.queued_at_first_poll, bound);
    ASSERT_EQ(run.codes.size(), bound);
    for (std::size_t n = 0; n < bound; ++n) ASSERT_EQ(run.codes[n], GetParam().code_at(n)) << "code " << n;
    EXPECT_EQ(run.outcome.reason, sim::EndReason::waiting_for_key);
    EXPECT_EQ(platform::whole_ms(run.outcome.at), 0);
}

void PrintTo(const FloodCase& flood, std::ostream* out) { *out << flood.name; }

INSTANTIATE_TEST_SUITE_P(HundredThousandCodes, KeyFlood,
                         ::testing::Values(FloodCase{"distinct_codes", distinct_codes_script(),
                                                     [](std::size_t n) { return static_cast<int>(n % 251); }},
                                           FloodCase{"one_key_repeated", "x*100000",
                                                     [](std::size_t) { return int{'x'}; }},
                                           // 50,000 Up arrows are 100,000 codes; the bound takes whole pairs.
                                           FloodCase{"arrow_pairs", "up*50000",
                                                     [](std::size_t n) { return n % 2 == 0 ? 0 : 72; }}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
