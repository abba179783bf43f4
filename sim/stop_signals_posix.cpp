/*
 * Puts one handler on the four stop signals, which clears away unfinished outputs and then lets
 * the signal's default action end the process.
 */
#include <csignal>
#include <initializer_list>

#include "platform/hosting/files/output_file.h"
#include "sim/stop_signals.h"

namespace sim {

namespace {

// Only async-signal-safe calls.
extern "C" void remove_outputs_and_end(int signal) {
    platform::remove_unfinished_outputs();
    // With this handler still installed, the raised signal would come back here instead of ending
    // the process.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void catch_stop_signals() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) std::signal(signal, remove_outputs_and_end);
    std::signal(SIGPIPE, SIG_IGN);
}

extern const char* const stopped_from_outside =
    "SIGTERM, SIGINT, SIGHUP and SIGQUIT end it by the signal, every target as it was.\n";

}  // namespace sim
