/*
 * Asks the shell for a known folder's path and converts it from UTF-16 to UTF-8 for the two public
 * functions.
 */
#include "window/windows_folders.h"

// clang-format off
#include <windows.h>  // before the shell's headers, which need it
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

namespace window {

namespace {

std::optional<std::string> known_folder(REFKNOWNFOLDERID id) {
    PWSTR wide = nullptr;
    std::optional<std::string> folder;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &wide) == S_OK) {
        // Length -1 makes the size count the terminating NUL: C:\A gives 5, an empty path 1, a
        // failure 0.
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (size > 1) {
            std::string utf8(static_cast<std::size_t>(size), '\0');
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
            utf8.pop_back();  // the terminating NUL
            folder = std::move(utf8);
        }
    }
    // The caller frees the shell's buffer even when the call failed; null is allowed.
    CoTaskMemFree(wide);
    return folder;
}

}  // namespace

std::optional<std::string> application_data_folder() { return known_folder(FOLDERID_RoamingAppData); }

std::optional<std::string> pictures_known_folder() { return known_folder(FOLDERID_Pictures); }

}  // namespace window
