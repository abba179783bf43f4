/*
 * Each rand advances the state kept in the machine by one step, so attach starts the sequence
 * again from 1.
 */
#include "platform/random.h"

#include <cstdint>

#include "platform/machine.h"

namespace platform {

void srand(unsigned seed) {
    machine().rng_state = seed;
    trace_call("srand", {static_cast<int>(seed)});
}

int rand() {
    std::uint32_t& state = machine().rng_state;
    return trace_result("rand", {}, [&] {
        state = state * 22695477u + 1u;
        // From state 1 the first step gives 22695478, and so the result 346.
        return static_cast<int>((state >> 16) & 0x7FFFu);
    });
}

}  // namespace platform
