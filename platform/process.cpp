#include "platform/process.h"

#include <cstdlib>

#include "platform/machine.h"

namespace platform {

void exit(int status) {
    Machine& m = machine();
    trace_call("exit", {status});
    m.host->end(status);
    // Host::end does not return; a host that broke that promise must not let the game run on.
    std::abort();
}

}  // namespace platform
