// What a program that writes files does before anything else.
#pragma once

namespace platform {

// Opens whichever of standard input, output and error is closed on /dev/null, so that no file
// the program opens later takes descriptor 0, 1 or 2 and receives its messages; and ignores
// SIGXFSZ, so that a file-size limit (ulimit -f) fails a write with EFBIG, as a full disk
// does, instead of killing the program with the file half written.
void prepare_process() noexcept;

}  // namespace platform
