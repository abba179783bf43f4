// The file system calls OutputFile makes, in each system's own form. On POSIX systems they are
// the system's; on Windows the same names stand for the C runtime's and the Win32 calls that do
// what a POSIX program expects: a rename that replaces the target, files identified by volume
// and file index, 64-bit offsets, binary files and standard streams.
#pragma once

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/file.h>
#endif

namespace platform {

// Where one file is, whatever path names it: two paths of one file have equal identities.
struct FileIdentity {
    std::uint64_t device;
    std::uint64_t index;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> file_identity(const char* path);
std::optional<FileIdentity> file_identity_of_descriptor(int fd);

// A file's name as the system compares it with another in one folder: on Windows without the
// dots and spaces it drops from the end and in one case (ASCII's), as is on POSIX systems.
std::string name_as_compared(std::string name);

// A millisecond's wait, with a call a signal handler may make.
void pause_briefly() noexcept;

// Where writing `path` lands, a link followed hop by hop as the kernel would follow it; the
// link itself stays a link to the new file. A link that points nowhere is followed too: the
// file is made where it points. nullopt, with `refused` naming the link, for a link the
// kernel's rule for shared folders (fs.protected_symlinks) forbids. On Windows, where the
// programs follow no link, the path itself.
std::optional<std::string> link_followed(const std::string& path, std::string& refused);

// Whether a second name made for the file at `path` could be removed again: in a sticky
// folder only the file's owner, the folder's or root may remove a name of it.
bool may_remove(const std::string& path, const struct stat& info);

// The file that replaces another keeps its owner, group and permissions: a file root writes
// for a user stays the user's. One who may not give a file away (EPERM) makes it their own,
// as any writer would. On Windows a file takes its folder's permissions.
bool take_on_looks(int fd, const struct stat& old);

#ifdef _WIN32

// Both separate a path's folders; "C:\Users\me" is shown as the user wrote it.
inline constexpr std::string_view path_separators = "\\/";

// The longest name of a file in a folder, as NTFS and FAT's long names allow.
inline constexpr std::size_t NAME_MAX = 255;

// What a closed standard stream is opened on. A program without a console has descriptors 0
// to 2 on no handle (-2) rather than closed.
inline constexpr const char* null_device = "NUL";
inline bool descriptor_open(int fd) { return _get_osfhandle(fd) >= 0; }

// Every call below that takes a path takes it in UTF-8, in the \\?\ form where it is past the older
// calls' 260 characters, and refuses a name Windows keeps for a device (CON, AUX.txt) with
// errno reserved_name; NUL opens Windows' null device, as /dev/null. An error POSIX has no name
// for (an invalid name, a sharing violation) is errno windows_words, said in Windows' words.
inline constexpr int reserved_name = 2001;
inline constexpr int windows_words = 2002;

// Files opened so that others may remove or rename them while open, as on POSIX systems: a
// stopped run removes its temporary files, and a file beside its target becomes the target
// under its lock. The mode is not used: a new file takes its folder's permissions (ACLs).
int open(const char* path, int flags, mode_t mode = 0);

int pwrite(int fd, const void* bytes, std::size_t size, off_t offset);
// write(): a disk full is ENOSPC, as on POSIX systems, where the C runtime's write says EINVAL.
int write_bytes(int fd, const void* bytes, unsigned size);
int fsync(int fd);
int ftruncate(int fd, off_t size);
// The target replaced, as POSIX's rename does, and the move on disk before it returns.
int rename(const char* from, const char* to);
// A second name for a file, as POSIX's link gives one.
int link(const char* existing, const char* made);
int unlink(const char* path);
// stat(): only the type, the size and whether the file may be written, all that is asked here.
int file_status(const char* path, struct stat* info);
int access(const char* path, int mode);
std::FILE* fopen_to_read(const char* path);

// What errno means, in a message's words.
std::string error_words(int error);

// Windows' UTF-16 as the UTF-8 every other call here takes.
std::string utf8_of(const std::wstring& wide);

// Windows raises no signal in a thread that runs: Ctrl+C and the close of the console run
// their handler on a thread of their own, and the thread library's pthread_sigmask holds
// nothing.
using sigset_t = _sigset_t;
inline int sigfillset(sigset_t* set) {
    *set = ~sigset_t{};
    return 0;
}

inline constexpr int O_CLOEXEC = _O_NOINHERIT;
inline constexpr int O_NOCTTY = 0;
// Windows' C runtime has no such flag.
inline constexpr int O_NOFOLLOW = 0;
// No file on Windows is a pipe that an open would wait on.
inline constexpr int O_NONBLOCK = 0;

// Advisory locks on the whole file, as flock's, held for as long as the descriptor is open.
inline constexpr int LOCK_SH = 1;
inline constexpr int LOCK_EX = 2;
inline constexpr int LOCK_NB = 4;
int flock(int fd, int operation);

#else

inline constexpr std::string_view path_separators = "/";
inline constexpr int O_BINARY = 0;
inline constexpr const char* null_device = "/dev/null";
inline bool descriptor_open(int fd) { return fcntl(fd, F_GETFD) >= 0; }

inline int file_status(const char* path, struct stat* info) { return ::stat(path, info); }
inline ssize_t write_bytes(int fd, const void* bytes, unsigned size) { return ::write(fd, bytes, size); }
inline std::FILE* fopen_to_read(const char* path) { return std::fopen(path, "rb"); }
inline std::string error_words(int error) { return std::strerror(error); }

#endif

// Opens `path` to read without ever waiting on it (a pipe or a device there), kept from child
// processes.
inline int open_to_read_at_once(const char* path) {
    return ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

// The folder a path's file is in ("." for none) and its own name.
inline std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of(path_separators);
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
inline std::string name_of(const std::string& path) {
    const auto slash = path.find_last_of(path_separators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform
