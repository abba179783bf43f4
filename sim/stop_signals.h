// A run stopped from outside (SIGTERM, SIGINT, SIGHUP, SIGQUIT) removes the temporary files of the
// outputs it had not finished, leaving every target as it was, and ends by the signal as if it
// had not caught it; wherever it is, even blocked on a full pipe. A write to a closed pipe
// fails as an error that names the file, instead of SIGPIPE ending the run.
#pragma once

namespace sim {

void catch_stop_signals();

}  // namespace sim
