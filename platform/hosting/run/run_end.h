// How a run ended, as every program records it: the simulator's last line, the end comment of a
// recorded replay.
#pragma once

#include <string>

#include "platform/clocks.h"

namespace platform {

enum class EndReason {
    exit,             // the game ended the program (EXIT, or a failure of graphics)
    waiting_for_key,  // the game waits for a key and the replay has none left
    time_limit,       // a wait would take the game's clock past the run's limit
    window_closed,
    stopped_by_signal,
    stopped_watching,  // the watcher of a replay stopped watching
    seek,              // the watcher asked for another moment: the session runs again to it
    display_lost,      // the connection to the display went (the X server ended)
    out_of_memory,     // memory the program needed could not be had
};

// What a run that the player or the system stops ends the program with: the status of EXIT.
inline constexpr int stopped_status = 1;

// What a run ends the program with when the display it shows on is lost: neither EXIT's status
// nor a mistake of the caller's, but the system's service gone (EX_UNAVAILABLE).
inline constexpr int display_lost_status = 69;

// The status of an internal error (memory ran out, say), as sysexits has it: never EXIT's 1,
// a mistake's 2, or 255, which the game gives when graphics fail.
inline constexpr int internal_error_status = 70;

// The status a run that stops for `reason` ends with.
inline constexpr int status_of_stop(EndReason reason) {
    if (reason == EndReason::display_lost) return display_lost_status;
    return reason == EndReason::out_of_memory ? internal_error_status : stopped_status;
}

struct RunEnd {
    EndReason reason;
    int status;  // what the program ends with
    GameTime at;
};

// "exit 1 at 5230 ms", "time limit at 500 ms", ...
std::string told(const RunEnd& end);

}  // namespace platform
