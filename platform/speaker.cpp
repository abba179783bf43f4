#include "platform/speaker.h"

#include "platform/machine.h"

namespace platform {

namespace {
// The speaker's timer cannot divide its clock down that far; such a call leaves the tone alone.
constexpr int lowest_tone_hz = 19;
}  // namespace

void sound(int hz) {
    Machine& m = machine();
    trace_call("sound", {hz});
    if (hz < lowest_tone_hz) return;
    m.host->speaker(hz);
}

void nosound() {
    Machine& m = machine();
    trace_call("nosound", {});
    m.host->speaker(0);
}

}  // namespace platform
