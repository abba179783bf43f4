// A run stopped from outside (SIGTERM, SIGINT, SIGHUP, SIGQUIT; on Windows its console's Ctrl+C,
// Ctrl+Break or the console closed) removes the temporary files of the outputs it had not
// finished, leaving every target as it was, and ends as if it had not caught the stop; wherever
// it is, even blocked on a full pipe. A write to a closed pipe fails as an error that names the
// file, instead of SIGPIPE ending the run.
#pragma once

namespace sim {

void catch_stop_signals();

// How a run is stopped from outside, in the system's own words: the end of the usage text.
extern const char* const stopped_from_outside;

}  // namespace sim
