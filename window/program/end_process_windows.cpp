#include <windows.h>

#include <cstdio>

#include "window/program/end_process.h"

namespace window {

// Not ExitProcess (which _Exit is here): that first stops the other threads and then runs
// every library's detach code, the graphics driver's included, which may take a while; wine
// kills a process still at it after a second, and a busy machine's test saw status 9 for 1.
void end_process(int status) {
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    ExitProcess(static_cast<UINT>(status));  // never reached: TerminateProcess ends its caller
}

}  // namespace window
