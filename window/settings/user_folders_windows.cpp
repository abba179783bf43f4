#include "window/settings/user_folders.h"

// clang-format off
#include <windows.h>  // before the shell's headers, which need it
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include "platform/hosting/files/file_system.h"

namespace window {

namespace {

std::optional<std::string> known_folder(REFKNOWNFOLDERID id) {
    PWSTR wide = nullptr;
    std::optional<std::string> folder;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &wide) == S_OK && *wide != L'\0')
        folder = platform::utf8_of(wide);
    CoTaskMemFree(wide);
    return folder;
}

// The portable folder, looked for once: nullopt where there is no `portable` beside the program.
std::optional<std::string> portable_folder() {
    static const std::optional<std::string> folder = []() -> std::optional<std::string> {
        std::wstring program(MAX_PATH, L'\0');
        for (;;) {
            const DWORD size =
                GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
            if (size == 0) return std::nullopt;
            if (size < program.size()) {
                program.resize(size);
                break;
            }
            program.resize(program.size() * 2);  // a long path: cut short, try again
        }
        const std::wstring beside = program.substr(0, program.find_last_of(L"\\/"));
        const DWORD found = GetFileAttributesW((beside + L"\\portable").c_str());
        if (found == INVALID_FILE_ATTRIBUTES) return std::nullopt;
        return platform::utf8_of(found & FILE_ATTRIBUTE_DIRECTORY ? beside + L"\\portable" : beside);
    }();
    return folder;
}

// The roaming application data's %APPDATA%\quorbinex, or the portable folder.
std::optional<std::string> settings_folder() {
    if (const auto portable = portable_folder()) return portable;
    if (const auto app_data = known_folder(FOLDERID_RoamingAppData)) return *app_data + "\\quorbinex";
    return std::nullopt;
}

// The user's Pictures, or the portable folder.
std::optional<std::string> screenshots_folder() {
    if (const auto portable = portable_folder()) return portable;
    return known_folder(FOLDERID_Pictures);
}

}  // namespace

std::optional<std::string> settings_path() {
    if (const auto folder = settings_folder()) return *folder + "\\settings.json";
    return std::nullopt;
}

extern const char* const settings_not_kept =
    "Windows gives no application data folder (%APPDATA%) for this user: the settings are not kept";

std::optional<std::string> pictures_folder() { return screenshots_folder(); }

extern const char* const no_pictures_folder = "no pictures folder: Windows gives none for this user";

}  // namespace window
