// The whole game on the headless host, driven by keys made from the fuzzer's bytes: raw codes,
// extended keys and floods, at times spread over the run, up to two minutes of virtual time.
//
// The input is read as events. Each begins with a byte of time (the script clock moves on by it
// times 20 ms), then a byte that says what is pressed:
//   0xFF, S        the extended key with scan code S (0, then S)
//   0xFE, N, C     the raw code C pressed N * 4 + 1 times at once: a flood. Floods past the
//                  queue's bound are the fault tests'; here every code of a flood that the menu
//                  reads costs a whole redraw, and the fuzzer is better spent on variety.
//   C              the raw code C
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "fuzz/checks.h"
#include "game/game.h"
#include "platform/machine.h"
#include "sim/headless_host.h"

namespace {

using fuzz::check;

constexpr std::int64_t run_limit_ms = 120'000;
constexpr std::int64_t ms_per_time_step = 20;
constexpr std::uint8_t extended_key = 0xFF;
constexpr std::uint8_t flood = 0xFE;

std::vector<platform::ScriptedKey> keys_from(FuzzedDataProvider& input) {
    std::vector<platform::ScriptedKey> keys;
    std::int64_t at_ms = 0;
    while (input.remaining_bytes() > 0) {
        at_ms += ms_per_time_step * input.ConsumeIntegral<std::uint8_t>();
        const auto kind = input.ConsumeIntegral<std::uint8_t>();
        if (kind == extended_key) {
            keys.push_back({at_ms, {true, input.ConsumeIntegral<std::uint8_t>()}, 1});
        } else if (kind == flood) {
            const std::int32_t presses = input.ConsumeIntegral<std::uint8_t>() * 4 + 1;
            keys.push_back({at_ms, {false, input.ConsumeIntegral<std::uint8_t>()}, presses});
        } else {
            keys.push_back({at_ms, {false, kind}, 1});
        }
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    sim::HostSettings settings;
    settings.keys = keys_from(input);
    settings.until_ms = run_limit_ms;
    sim::HeadlessHost host(std::move(settings));
    platform::attach(host);
    game::reset_state();
    try {
        game::main();
        check(false);  // the game never returns: EXIT ends it through the host
    } catch (const sim::RunEnd& end) {
        // EXIT is the only way the game ends itself, always with status 1.
        check(end.reason != sim::EndReason::exit || end.status == 1);
        check(end.at <= platform::at_ms(run_limit_ms));
    }
    const platform::Machine& machine = platform::machine();
    check(machine.keys.size() <= platform::KeyQueue::capacity);
    for (const std::uint8_t pixel : machine.picture.pixels) check(pixel < 16);
    return 0;
}
