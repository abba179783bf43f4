// Two outputs on one file would leave it corrupt, and an output on the key script would
// replace the script: such a run is refused before it starts.
#pragma once

#include "sim/options.h"

namespace sim {

// Throws sim::Error naming the two options when any two of the key script, the trace, the
// sound, the shots, the video and standard output (which carries the end line, unless the video
// is on it) are one file, by path or by device and inode.
void refuse_shared_files(const Options& options);

}  // namespace sim
