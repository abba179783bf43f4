/*
 * Puts a run's end into words: the reason's phrase, which carries the status only for an exit,
 * then the moment in whole milliseconds.
 */
#include "platform/hosting/run/run_end.h"

namespace platform {

namespace {

std::string reason_told(const RunEnd& end) {
    switch (end.reason) {
        case EndReason::exit:
            return "exit " + std::to_string(end.status);
        case EndReason::waiting_for_key:
            return "waiting for a key";
        case EndReason::time_limit:
            return "time limit";
        case EndReason::window_closed:
            return "window closed";
        case EndReason::stopped_by_signal:
            return "stopped by a signal";
        case EndReason::stopped_watching:
            return "stopped watching";
        case EndReason::seek:
            return "seek";
        case EndReason::display_lost:
            return "display lost";
        case EndReason::out_of_memory:
            return "out of memory";
    }
    // The switch has no default, so a compiler that warns of unhandled enumerators can name a
    // reason added later; only a value outside the enum comes here.
    return "unknown";
}

}  // namespace

std::string told(const RunEnd& end) {
    return reason_told(end) + " at " + std::to_string(whole_ms(end.at)) + " ms";
}

}  // namespace platform
