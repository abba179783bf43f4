// The window program is a GUI program, so that starting it from Explorer opens no console
// window; started from a console, it still writes --help, --version and its messages there.
// Started with neither a console nor an error stream (Explorer, a shortcut, a file dropped on
// it), its error stream goes to a file of its own, shown in a message box when the program
// ends before its game: a replay that cannot be read must not end it in silence.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "window/program/unseen_messages.h"

namespace window {

namespace {

bool has_handle(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The file the error stream writes to, read back by show_unseen_messages; removed by Windows
// as the process ends, however it ends.
HANDLE kept_messages = INVALID_HANDLE_VALUE;

// A box the screen can hold: a long message is cut.
constexpr std::size_t most_shown = 4000;

void keep_error_stream() {
    wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"qbx", 0, name)) return;
    const HANDLE file =
        CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    TRUNCATE_EXISTING, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileW(name);
        return;
    }
    // The C runtime's descriptor 2 on a handle of its own to the file: closing it leaves ours.
    HANDLE writer = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &writer, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
        CloseHandle(file);
        return;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(writer), _O_WRONLY | _O_BINARY);
    if (fd < 0 || _dup2(fd, 2) != 0) {
        if (fd >= 0) _close(fd);
        CloseHandle(file);
        return;
    }
    _close(fd);
    // msvcrt leaves a GUI program's stderr on descriptor -2 (no handle), which none of its own
    // calls reopens (freopen fails with EBADF): the stream is pointed at descriptor 2 itself.
    stderr->_file = 2;
    SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(2)));
    kept_messages = file;
    // Every end of main and std::exit; the game's own end (end_process) shows nothing, as what
    // it said then was said with the window before the player.
    std::atexit([] { show_unseen_messages(); });
}

// Before main: streams given to the program (a pipe, a file) are kept; only the missing ones
// are the console's, binary as every stream of the programs is.
[[maybe_unused]] const bool console_attached = [] {
    const bool output = has_handle(STD_OUTPUT_HANDLE), error = has_handle(STD_ERROR_HANDLE);
    if (output && error) return false;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!error) keep_error_stream();
        return false;
    }
    if (!output) std::freopen("CONOUT$", "wb", stdout);
    if (!error) std::freopen("CONOUT$", "wb", stderr);
    return true;
}();

std::wstring wide(const std::string& utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

}  // namespace

void show_unseen_messages() noexcept {
    static std::atomic<bool> shown = false;
    if (kept_messages == INVALID_HANDLE_VALUE || shown.exchange(true)) return;
    std::fflush(stderr);
    std::string text;
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(kept_messages, start, nullptr, FILE_BEGIN)) return;
    char chunk[1024];
    DWORD count = 0;
    while (text.size() <= most_shown && ReadFile(kept_messages, chunk, sizeof chunk, &count, nullptr) &&
           count > 0)
        text.append(chunk, count);
    if (text.empty()) return;
    if (text.size() > most_shown) {
        text.resize(most_shown);
        // Not in the middle of a character.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
        text += "...";
    }
    MessageBoxW(nullptr, wide(text).c_str(), L"QUORBINEX", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace window
