#include <windows.h>

#include "platform/hosting/files/output_file.h"
#include "sim/stop_signals.h"

namespace sim {

namespace {

// Windows calls this in a thread of its own. The run then ends as Windows' own handler ends a
// console program (wine's ends it with status 0, as if it had succeeded).
BOOL WINAPI remove_outputs_and_end(DWORD) {
    platform::remove_unfinished_outputs();
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

void catch_stop_signals() { SetConsoleCtrlHandler(remove_outputs_and_end, TRUE); }

extern const char* const stopped_from_outside =
    "Ctrl+C, Ctrl+Break or closing its console end it as Windows ends a console\n"
    "program, every target as it was.\n";

}  // namespace sim
