#include "platform/machine.h"

#include <cassert>
#include <memory>

namespace platform {

namespace {
// Heap-held so that a new run in the same process (tests, fuzzing, soak) starts from power-on.
std::unique_ptr<Machine> current;
}  // namespace

void attach(Host& host, Tracer* tracer) {
    current = std::make_unique<Machine>();
    current->host = &host;
    current->tracer = tracer;
}

Machine& machine() {
    assert(current && "platform::attach must come before the game's first call");
    return *current;
}

}  // namespace platform
