/*
 * Provides POSIX file calls on Windows, each built on a Win32 or C runtime call. open wraps a
 * Win32 handle in a descriptor, and pwrite, flock and file_identity_of_descriptor get the handle
 * back from that descriptor. When a Win32 call behind one of the POSIX calls fails, its error is
 * translated into errno, so callers can test for -1 and read errno as on POSIX. The identity
 * functions answer nullopt instead.
 */
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/hosting/file_system.h"

namespace platform {

namespace {

// The programs write bytes (pictures, sound, traces, the simulator's end line), never text
// for the C runtime to turn \n into \r\n: every file and the standard streams are binary.
[[maybe_unused]] const bool binary_everywhere = [] {
    // _fmode covers files opened later; the three standard descriptors are open already, so each
    // is switched by itself.
    _fmode = _O_BINARY;
    for (const int fd : {0, 1, 2}) _setmode(fd, _O_BINARY);
    return true;
}();

// Call this straight after the failing Win32 call: another call in between could replace the last
// error. Codes not listed become EIO.
void set_errno_from_last_error() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            errno = ENOENT;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            errno = EACCES;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            break;
        // What LockFileEx reports when LOCK_NB is given and another holder has the lock.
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
        default:
            errno = EIO;
            break;
    }
}

std::optional<FileIdentity> identity(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) return std::nullopt;
    // The two index halves form one 64-bit number: high 1 and low 2 give 0x100000002. The volume's
    // serial number is needed too, since an index is unique only within its volume.
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

}  // namespace

int open(const char* path, int flags, mode_t) {
    const int wanted = flags & (O_RDONLY | O_WRONLY | O_RDWR);
    const DWORD access = wanted == O_RDWR     ? GENERIC_READ | GENERIC_WRITE
                         : wanted == O_WRONLY ? GENERIC_WRITE
                                              : GENERIC_READ;
    // Without O_CREAT the file must exist. With it, O_EXCL takes precedence over O_TRUNC:
    // CREATE_NEW fails on an existing file and so never empties one.
    DWORD disposition = flags & O_TRUNC ? TRUNCATE_EXISTING : OPEN_EXISTING;
    if (flags & O_CREAT)
        disposition = flags & O_EXCL ? CREATE_NEW : flags & O_TRUNC ? CREATE_ALWAYS : OPEN_ALWAYS;
    // The last field makes the handle inheritable by child processes unless O_CLOEXEC is given.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, (flags & O_CLOEXEC) == 0};
    // Sharing for delete lets the file be renamed or removed while it is open, as POSIX allows.
    const HANDLE file = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    &inherited, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        set_errno_from_last_error();
        return -1;
    }
    // On success the descriptor owns the handle, and closing the descriptor closes both. On
    // failure nothing owns it, so it is closed here.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags & (O_RDONLY | O_CLOEXEC));
    if (fd < 0) CloseHandle(file);
    return fd;
}

int pwrite(int fd, const void* bytes, std::size_t size, off_t offset) {
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    OVERLAPPED at{};
    // The 64-bit offset is split into two 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh
    // 1.
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    // WriteFile at an offset moves the file's position; a POSIX pwrite does not.
    const __int64 position = _lseeki64(fd, 0, SEEK_CUR);
    DWORD written = 0;
    // At most 1 GiB goes out in one call, which keeps the count within DWORD and int. A larger
    // request returns a short count, and the caller has to write the rest.
    const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    const bool done = WriteFile(file, bytes, chunk, &written, &at);
    if (!done) set_errno_from_last_error();
    // Kept across the seek, which may set errno itself, so that the caller sees the write's error.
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
    // The length is 1 byte (low 1, high 0). With no flags set, this waits for a shared lock.
    if (LockFileEx(file, flags, 0, 1, 0, &far_past_the_end)) return 0;
    set_errno_from_last_error();
    return -1;
}

int fsync(int fd) { return _commit(fd); }

int ftruncate(int fd, off_t size) {
    // _chsize_s returns the error code itself, where POSIX returns -1 and sets errno.
    const errno_t error = _chsize_s(fd, size);
    if (error == 0) return 0;
    errno = error;
    return -1;
}

int rename(const char* from, const char* to) {
    // Replaces an existing target, as POSIX rename does. Copying is not allowed here, so a move to
    // another volume fails, with EXDEV.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    set_errno_from_last_error();
    return -1;
}

int link(const char* existing, const char* made) {
    if (CreateHardLinkA(made, existing, nullptr)) return 0;
    set_errno_from_last_error();
    return -1;
}

// Windows ignores case and trailing dots and spaces in names, so "Notes.TXT. " becomes
// "notes.txt". Only A to Z are lowered; other bytes stay as they are.
std::string name_as_compared(std::string name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

void pause_briefly() noexcept { Sleep(1); }

std::optional<FileIdentity> file_identity(const char* path) {
    // Folders open only with FILE_FLAG_BACKUP_SEMANTICS; nothing is read or locked.
    const HANDLE file =
        CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    const auto found = identity(file);
    CloseHandle(file);
    return found;
}

std::optional<FileIdentity> file_identity_of_descriptor(int fd) {
    return identity(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

}  // namespace platform
