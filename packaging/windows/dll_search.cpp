// DLLs loaded by name (SDL's libEGL.dll, d3dcompiler_47.dll, XInput1_4.dll and the like) are
// looked for in Windows' own system folder alone: not beside the program, not in the current
// folder, not on PATH, where anyone who can put a file (a Downloads folder, a shared stick)
// could have a DLL of that name run as the player. The programs ship no DLL of their own.
#include <windows.h>

// The DLLs the programs import (VERSION.dll, WINMM.dll and the rest, Windows' own) are found by
// the loader before any code runs: its load configuration tells it the same folder
// (DependentLoadFlags, which mingw-w64's header still calls Reserved1; Windows 10 1607 on),
// which the zip's programs point at (pe_header.py).
constexpr IMAGE_LOAD_CONFIG_DIRECTORY64 load_configuration() {
    IMAGE_LOAD_CONFIG_DIRECTORY64 configuration{};
    configuration.Size = sizeof configuration;
    configuration.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;
    return configuration;
}
extern "C" __attribute__((used)) constinit const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used =
    load_configuration();

namespace {

// Those loaded later, by name, from before main, ahead of anything that may load one.
[[maybe_unused]] const bool system_folder_alone = [] {
    SetDllDirectoryW(L"");  // the current folder out of the older search, for any caller of it
    return SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) != 0;
}();

}  // namespace
