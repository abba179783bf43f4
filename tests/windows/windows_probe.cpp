// windows_probe: what a Windows user meets, for programs_test.py, which wine alone cannot show.
//   windows_probe explorer PROGRAM [ARGUMENT]...  starts PROGRAM as Explorer does, with neither a
//       console nor standard handles; prints "box: TEXT" for each message box it shows (each
//       then closed with its OK), and "status: N" once it has ended.
//   windows_probe double-click PROGRAM  the same, for a console program: a console of its own.
//   windows_probe load NAME  LoadLibrary(NAME) with the process's own search: "loaded" or not.
//   windows_probe version FILE  the version resource's strings, "NAME: VALUE" a line, as
//       Properties > Details shows them.
// Everything printed is UTF-8.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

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
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        out.push_back(c);
        backslashes = 0;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

struct Search {
    DWORD process;
    HWND box = nullptr;
};

BOOL CALLBACK find_box(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (owner == search.process && IsWindowVisible(window) && std::wstring(name) == L"#32770") {
        search.box = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK collect_text(HWND control, LPARAM data) {
    wchar_t name[16] = {};
    GetClassNameW(control, name, 16);
    if (std::wstring(name) != L"Static") return TRUE;
    std::vector<wchar_t> text(static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1);
    SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    auto& all = *reinterpret_cast<std::wstring*>(data);
    if (text[0]) all += (all.empty() ? L"" : L"\n") + std::wstring(text.data());
    return TRUE;
}

int start(const std::vector<std::wstring>& command, DWORD flags) {
    std::wstring line;
    for (const auto& argument : command) line += (line.empty() ? L"" : L" ") + quoted(argument);
    FreeConsole();  // nothing of this process's own for the program to attach to
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;  // all three none
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                        &started)) {
        std::printf("cannot start: error %lu\n", GetLastError());
        return 1;
    }
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (WaitForSingleObject(started.hProcess, 100) == WAIT_TIMEOUT) {
        Search search{started.dwProcessId};
        EnumWindows(find_box, reinterpret_cast<LPARAM>(&search));
        if (search.box) {
            std::wstring text;
            EnumChildWindows(search.box, collect_text, reinterpret_cast<LPARAM>(&text));
            // The box is shown, and read, once; it ends with its OK as a user's click.
            std::printf("box: %s\n", utf8(text).c_str());
            std::fflush(stdout);
            PostMessageW(search.box, WM_COMMAND, IDOK, 0);
            while (IsWindow(search.box) && WaitForSingleObject(started.hProcess, 100) == WAIT_TIMEOUT) {
            }
        }
        if (std::chrono::steady_clock::now() > give_up) {
            TerminateProcess(started.hProcess, 9);
            std::printf("no end within a minute\n");
        }
    }
    DWORD status = 0;
    GetExitCodeProcess(started.hProcess, &status);
    std::printf("status: %lu\n", status);
    return 0;
}

int version(const std::wstring& file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::vector<char> data(size);
    if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, data.data())) {
        std::printf("no version resource\n");
        return 1;
    }
    for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
                                L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
        wchar_t* value = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) && length > 0)
            std::printf("%s: %s\n", utf8(name).c_str(), utf8(value).c_str());
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == L"explorer")
        return start({args.begin() + 1, args.end()}, DETACHED_PROCESS);
    if (args.size() == 2 && args[0] == L"double-click") return start({args[1]}, CREATE_NEW_CONSOLE);
    if (args.size() == 2 && args[0] == L"load") {
        std::printf(LoadLibraryW(args[1].c_str()) ? "loaded\n" : "not loaded\n");
        return 0;
    }
    if (args.size() == 2 && args[0] == L"version") return version(args[1]);
    std::fputs("usage: windows_probe explorer|double-click|load|version ...\n", stderr);
    return 2;
}
