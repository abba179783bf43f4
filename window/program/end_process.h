#pragma once

namespace window {

// Ends the process at once: what was printed is flushed, nothing else is shut down
// (end_process_<system>.cpp).
[[noreturn]] void end_process(int status);

}  // namespace window
