#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/hosting/files/file_system.h"

namespace platform {

namespace {

// The programs write bytes (pictures, sound, traces, the simulator's end line), never text
// for the C runtime to turn \n into \r\n: every file and the standard streams are binary.
[[maybe_unused]] const bool binary_everywhere = [] {
    _fmode = _O_BINARY;
    for (const int fd : {0, 1, 2}) _setmode(fd, _O_BINARY);
    return true;
}();

// The Windows error behind the last windows_words, for error_words.
thread_local DWORD last_windows_error = 0;

// Where POSIX has a name for the error, the messages say what they say on Linux; the others keep
// Windows' own words (error_words), never "Input/output error" for a name Windows refuses.
void set_errno_from(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            errno = ENOENT;
            break;
        case ERROR_ACCESS_DENIED:
            errno = EACCES;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            break;
        case ERROR_WRITE_PROTECT:
            errno = EROFS;
            break;
        case ERROR_FILENAME_EXCED_RANGE:
            errno = ENAMETOOLONG;
            break;
        case ERROR_DIRECTORY:
            errno = ENOTDIR;
            break;
        case ERROR_LOCK_VIOLATION:
            errno = EWOULDBLOCK;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            errno = EEXIST;
            break;
        case ERROR_NOT_SAME_DEVICE:
            errno = EXDEV;
            break;
        case ERROR_TOO_MANY_OPEN_FILES:
            errno = EMFILE;
            break;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            errno = ENOMEM;
            break;
        case ERROR_INVALID_HANDLE:
            errno = EBADF;
            break;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            errno = EPIPE;
            break;
        default:  // ERROR_INVALID_NAME, ERROR_SHARING_VIOLATION, ERROR_NOT_READY, ...
            last_windows_error = error;
            errno = windows_words;
            break;
    }
}

void set_errno_from_last_error() { set_errno_from(GetLastError()); }

// The names Windows keeps for devices, in any folder and whatever extension follows them: a file
// cannot have one. NUL stands apart: the device that takes every byte, as /dev/null.
enum class Reserved { no, device, nul };

Reserved reserved(std::wstring_view path) {
    const std::size_t slash = path.find_last_of(L"\\/:");
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find(L'.'));
    while (name.ends_with(L' ')) name.remove_suffix(1);
    std::wstring upper(name);
    for (wchar_t& c : upper) c = c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    if (upper == L"NUL") return Reserved::nul;
    if (upper == L"CON" || upper == L"PRN" || upper == L"AUX" || upper == L"CONIN$" || upper == L"CONOUT$")
        return Reserved::device;
    const bool numbered = upper.size() == 4 && (upper.starts_with(L"COM") || upper.starts_with(L"LPT")) &&
                          upper[3] >= L'1' && upper[3] <= L'9';
    return numbered ? Reserved::device : Reserved::no;
}

// The path as Windows' wide calls take it: from UTF-8, whatever the process's code page, and
// in the \\?\ form where it is longer than the 260 characters of the older calls (less the 12
// a folder's name must leave), so that a long path works with or without LongPathsEnabled.
// nullopt, with errno set, for what cannot be a path, or names a reserved device.
std::optional<std::wstring> wide_path(const char* path, bool nul_allowed = true) {
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (size <= 0) {
        set_errno_from(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide.data(), size);
    wide.pop_back();  // the terminating NUL
    switch (reserved(wide)) {
        case Reserved::device:
            errno = reserved_name;
            return std::nullopt;
        case Reserved::nul:
            if (!nul_allowed) {
                errno = reserved_name;
                return std::nullopt;
            }
            return L"\\\\.\\NUL";
        case Reserved::no:
            break;
    }
    constexpr std::size_t longest_plain = MAX_PATH - 12;
    if (wide.size() < longest_plain || wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\"))
        return wide;
    const DWORD full_size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(full_size, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), full_size, full.data(), nullptr);
    if (written == 0 || written >= full_size) {
        set_errno_from_last_error();
        return std::nullopt;
    }
    full.resize(written);
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
    return L"\\\\?\\" + full;
}

std::optional<FileIdentity> identity(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

}  // namespace

std::string utf8_of(const std::wstring& wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr,
                        nullptr);
    return text;
}

int open(const char* path, int flags, mode_t) {
    const int wanted = flags & (O_RDONLY | O_WRONLY | O_RDWR);
    const DWORD access = wanted == O_RDWR     ? GENERIC_READ | GENERIC_WRITE
                         : wanted == O_WRONLY ? GENERIC_WRITE
                                              : GENERIC_READ;
    DWORD disposition = flags & O_TRUNC ? TRUNCATE_EXISTING : OPEN_EXISTING;
    if (flags & O_CREAT)
        disposition = flags & O_EXCL ? CREATE_NEW : flags & O_TRUNC ? CREATE_ALWAYS : OPEN_ALWAYS;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, (flags & O_CLOEXEC) == 0};
    const auto wide = wide_path(path);
    if (!wide) return -1;
    const HANDLE file =
        CreateFileW(wide->c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        set_errno_from_last_error();
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags & (O_RDONLY | O_CLOEXEC));
    if (fd < 0) CloseHandle(file);
    return fd;
}

int pwrite(int fd, const void* bytes, std::size_t size, off_t offset) {
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    // WriteFile at an offset moves the file's position; a POSIX pwrite does not.
    const __int64 position = _lseeki64(fd, 0, SEEK_CUR);
    DWORD written = 0;
    const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    const bool done = WriteFile(file, bytes, chunk, &written, &at);
    if (!done) set_errno_from_last_error();
    const int error = errno;
    if (_lseeki64(fd, position, SEEK_SET) < 0) return -1;
    errno = error;
    return done ? static_cast<int>(written) : -1;
}

int flock(int fd, int operation) {
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD flags = 0;
    if (operation & LOCK_EX) flags |= LOCKFILE_EXCLUSIVE_LOCK;
    if (operation & LOCK_NB) flags |= LOCKFILE_FAIL_IMMEDIATELY;
    // One byte far past any end, not the file: Windows keeps others from reading what is
    // locked, and a file being written stays readable, as on POSIX systems.
    OVERLAPPED far_past_the_end{};
    far_past_the_end.Offset = MAXDWORD;
    far_past_the_end.OffsetHigh = 0x7fffffff;
    if (LockFileEx(file, flags, 0, 1, 0, &far_past_the_end)) return 0;
    set_errno_from_last_error();
    return -1;
}

int write_bytes(int fd, const void* bytes, unsigned size) {
    DWORD written = 0;
    if (WriteFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), bytes, size, &written, nullptr))
        return static_cast<int>(written);
    set_errno_from_last_error();
    return -1;
}

int fsync(int fd) {
    if (FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd)))) return 0;
    // A device (NUL, a console) keeps nothing to flush.
    if (GetLastError() == ERROR_INVALID_HANDLE || GetLastError() == ERROR_INVALID_FUNCTION) return 0;
    set_errno_from_last_error();
    return -1;
}

int ftruncate(int fd, off_t size) {
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    LARGE_INTEGER at{};
    at.QuadPart = size;
    LARGE_INTEGER before{};
    if (SetFilePointerEx(file, LARGE_INTEGER{}, &before, FILE_CURRENT) &&
        SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file) &&
        SetFilePointerEx(file, before, nullptr, FILE_BEGIN))
        return 0;
    set_errno_from_last_error();
    return -1;
}

int rename(const char* from, const char* to) {
    const auto wide_from = wide_path(from, false), wide_to = wide_path(to, false);
    if (!wide_from || !wide_to) return -1;
    if (MoveFileExW(wide_from->c_str(), wide_to->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    set_errno_from_last_error();
    return -1;
}

int unlink(const char* path) {
    const auto wide = wide_path(path, false);
    if (!wide) return -1;
    if (DeleteFileW(wide->c_str())) return 0;
    set_errno_from_last_error();
    return -1;
}

int link(const char* existing, const char* made) {
    const auto wide_existing = wide_path(existing, false), wide_made = wide_path(made, false);
    if (!wide_existing || !wide_made) return -1;
    if (CreateHardLinkW(wide_made->c_str(), wide_existing->c_str(), nullptr)) return 0;
    set_errno_from_last_error();
    return -1;
}

std::string name_as_compared(std::string name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

void pause_briefly() noexcept { Sleep(1); }

int file_status(const char* path, struct stat* info) {
    const auto wide = wide_path(path);
    if (!wide) return -1;
    *info = {};
    if (*wide == L"\\\\.\\NUL") {
        info->st_mode = S_IFCHR | 0666;
        return 0;
    }
    WIN32_FILE_ATTRIBUTE_DATA found{};
    if (!GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &found)) {
        set_errno_from_last_error();
        return -1;
    }
    const bool folder = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    const bool read_only = found.dwFileAttributes & FILE_ATTRIBUTE_READONLY;
    info->st_mode = static_cast<unsigned short>((folder ? S_IFDIR : S_IFREG) | (read_only ? 0444 : 0666));
    info->st_size = static_cast<off_t>((std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow);
    return 0;
}

int access(const char* path, int mode) {
    struct stat info = {};
    if (file_status(path, &info) != 0) return -1;
    if ((mode & W_OK) && !S_ISCHR(info.st_mode) && !(info.st_mode & 0200)) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

std::FILE* fopen_to_read(const char* path) {
    const int fd = open(path, O_RDONLY | O_BINARY);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "rb");
    if (!file) _close(fd);
    return file;
}

std::string error_words(int error) {
    if (error == reserved_name)
        return "Windows keeps the name for a device (CON, PRN, AUX, COM1 to COM9, LPT1 to LPT9, "
               "whatever follows a dot): a file cannot have it";
    if (error != windows_words) return std::strerror(error);
    wchar_t* words = nullptr;
    const DWORD size = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        last_windows_error, 0, reinterpret_cast<LPWSTR>(&words), 0, nullptr);
    std::wstring text = size ? std::wstring(words, size) : L"";
    LocalFree(words);
    // "Cannot write FILE: REASON" ends with no full stop of Windows'.
    while (!text.empty() &&
           (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    if (text.empty()) return "Windows error " + std::to_string(last_windows_error);
    return utf8_of(text);
}

std::optional<FileIdentity> file_identity(const char* path) {
    const auto wide = wide_path(path);
    if (!wide) return std::nullopt;
    // Folders open only with FILE_FLAG_BACKUP_SEMANTICS; nothing is read or locked.
    const HANDLE file = CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    const auto found = identity(file);
    CloseHandle(file);
    return found;
}

std::optional<FileIdentity> file_identity_of_descriptor(int fd) {
    return identity(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

// A path on Windows is what it names: the programs follow no link there.
std::optional<std::string> link_followed(const std::string& path, std::string&) { return path; }

// Windows has no sticky folders: whoever could make a name may remove it.
bool may_remove(const std::string&, const struct stat&) { return true; }

// A new file takes its folder's permissions (ACLs): there is nothing to carry over.
bool take_on_looks(int, const struct stat&) { return true; }

}  // namespace platform
