// What the operating system says about this process.
#pragma once

namespace soak {

// The peak resident set size so far (VmHWM), in kB; -1 when it cannot be read.
long peak_resident_kb();

// CPU seconds used so far, user and system.
double cpu_seconds();

}  // namespace soak
