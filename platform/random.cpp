#include "platform/random.h"

#include <cstdint>

#include "platform/machine.h"

namespace platform {

void srand(unsigned seed) {
    machine().rng_state = seed;
    trace(trace_begin(), "srand", {static_cast<int>(seed)});
}

int rand() {
    std::uint32_t& state = machine().rng_state;
    const auto begun = trace_begin();
    state = state * 22695477u + 1u;
    const int value = static_cast<int>((state >> 16) & 0x7FFFu);
    trace(begun, "rand", {}, value);
    return value;
}

}  // namespace platform
