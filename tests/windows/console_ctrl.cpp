// console_ctrl STATUS-FILE PROGRAM [ARGUMENT]...: a player's console, and Ctrl+C in it, to a
// program started from it. Starts PROGRAM on this process's console as a command prompt does,
// with no standard handles of its own (a window program then attaches to the console for its
// messages); if a line is typed on the console before PROGRAM ends, sends Ctrl+C to every
// process on the console, itself ignoring it; and writes PROGRAM's exit status, in decimal,
// into STATUS-FILE.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// One argument as the C runtime's parser reads it back.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are doubled only before a quote, which is escaped itself.
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        out.push_back(c);
        backslashes = 0;
    }
    out.append(2 * backslashes, L'\\');  // before the closing quote
    return out + L"\"";
}

BOOL WINAPI ignore_ctrl_c(DWORD event) { return event == CTRL_C_EVENT; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("usage: console_ctrl STATUS-FILE PROGRAM [ARGUMENT]...\n", stderr);
        return 2;
    }
    std::wstring command = quoted(argv[2]);
    for (int i = 3; i < argc; ++i) command += L" " + quoted(argv[i]);

    SetConsoleCtrlHandler(ignore_ctrl_c, TRUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        std::fprintf(stderr, "console_ctrl: cannot start the program: error %lu\n", GetLastError());
        return 2;
    }
    const HANDLE ends[] = {started.hProcess, GetStdHandle(STD_INPUT_HANDLE)};
    if (WaitForMultipleObjects(2, ends, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        std::string line;
        std::getline(std::cin, line);
        if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
            std::fprintf(stderr, "console_ctrl: cannot send Ctrl+C: error %lu\n", GetLastError());
            return 2;
        }
        WaitForSingleObject(started.hProcess, INFINITE);
    }
    DWORD status = 0;
    GetExitCodeProcess(started.hProcess, &status);
    FILE* file = _wfopen(argv[1], L"w");
    if (!file || std::fprintf(file, "%lu\n", status) < 0 || std::fclose(file) != 0) return 2;
    return 0;
}
