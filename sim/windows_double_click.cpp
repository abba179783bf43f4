// The simulator is a console program: double-clicked in Explorer, it would flash a console of
// its own and end, having been given nothing to do. Started so (no argument, and no other
// process on its console), it says in a message box what it is and how to run it.
#include <windows.h>

#include <cstdlib>

namespace {

constexpr const wchar_t* explanation =
    L"quorbinex-sim runs the game QUORBINEX without a window, from a key script, and writes what "
    L"it shows, plays and does: pictures, sound and a trace.\n\n"
    L"It is run from a console. Open one in this folder (type cmd in Explorer's address bar), "
    L"then type\n\n"
    L"    quorbinex-sim --help\n\n"
    L"for what it can do. To play the game, double-click quorbinex.exe.";

[[maybe_unused]] const bool explained = [] {
    DWORD processes[2];
    if (__argc != 1 || GetConsoleProcessList(processes, 2) != 1) return false;
    MessageBoxW(GetConsoleWindow(), explanation, L"quorbinex-sim", MB_OK | MB_ICONINFORMATION);
    std::exit(0);
}();

}  // namespace
