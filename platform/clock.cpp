#include "platform/clock.h"

#include "platform/machine.h"

namespace platform {

void delay(int ms) {
    Machine& m = machine();
    // The wait is measured from the call's start. Recorded before the wait, so that a run which
    // ends inside it still shows the call.
    const GameTime begun = m.host->now();
    trace_call("delay", {ms});
    m.host->pump_keys(m.keys);
    m.host->show(m.picture);
    m.host->wait_until(begun + milliseconds{ms}, m.keys);
}

long time(long* timer) {
    Machine& m = machine();
    // The game passes NULL, which is 0 in its C; an address would make runs differ, so a
    // pointer shows as 1. The result is traced as the 32-bit value of its day's time_t.
    return trace_result("time", {timer ? 1 : 0}, [&] {
        const long seconds = static_cast<long>(m.host->wall_time().time_since_epoch().count());
        if (timer) *timer = seconds;
        return seconds;
    });
}

}  // namespace platform
