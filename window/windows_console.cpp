// The window program is a GUI program, so that starting it from Explorer opens no console
// window; started from a console, it still writes --help, --version and its messages there.
#include <windows.h>

#include <cstdio>

namespace {

bool has_handle(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Before main: streams given to the program (a pipe, a file) are kept; only the missing ones
// are the console's, binary as every stream of the programs is.
[[maybe_unused]] const bool console_attached = [] {
    const bool output = has_handle(STD_OUTPUT_HANDLE), error = has_handle(STD_ERROR_HANDLE);
    if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    if (!output) std::freopen("CONOUT$", "wb", stdout);
    if (!error) std::freopen("CONOUT$", "wb", stderr);
    return true;
}();

}  // namespace
