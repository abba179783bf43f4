// The end of the program.
#pragma once

namespace platform {

// Ends the program at once with `status`. Graphics are not shut down on the way.
[[noreturn]] void exit(int status);

}  // namespace platform
