/*
 * Flushes every output stream, then exits without running atexit handlers or static destructors.
 */
#include <cstdio>
#include <cstdlib>

#include "window/program/end_process.h"

namespace window {

void end_process(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace window
