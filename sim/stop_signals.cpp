#include "sim/stop_signals.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <initializer_list>
#endif

#include "platform/hosting/output_file.h"

namespace sim {

namespace {

#ifdef _WIN32

// Windows calls this in a thread of its own. The run then ends as Windows' own handler ends a
// console program (wine's ends it with status 0, as if it had succeeded).
BOOL WINAPI remove_outputs_and_end(DWORD) {
    platform::remove_unfinished_outputs();
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

#else

// Only async-signal-safe calls.
extern "C" void remove_outputs_and_end(int signal) {
    platform::remove_unfinished_outputs();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

#endif

}  // namespace

void catch_stop_signals() {
#ifdef _WIN32
    SetConsoleCtrlHandler(remove_outputs_and_end, TRUE);
#else
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) std::signal(signal, remove_outputs_and_end);
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace sim
