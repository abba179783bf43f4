// Pacing and the wall clock.
#pragma once

namespace platform {

// Waits `ms` milliseconds of the host's monotonic clock. The picture is shown meanwhile.
void delay(int ms);

// Seconds of the wall clock; also stored through `timer` when it is not null.
long time(long* timer);

}  // namespace platform
