/*
 * Identifies a file by its device and inode numbers, so different paths to one file, links
 * included, give the same identity as a descriptor open on it. A failed lookup gives nullopt.
 */
#include <ctime>

#include "platform/hosting/file_system.h"

namespace platform {

namespace {

FileIdentity identity(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

std::optional<FileIdentity> file_identity(const char* path) {
    struct stat info = {};
    if (stat(path, &info) != 0) return std::nullopt;
    return identity(info);
}

std::optional<FileIdentity> file_identity_of_descriptor(int fd) {
    struct stat info = {};
    if (fstat(fd, &info) != 0) return std::nullopt;
    return identity(info);
}

// Unchanged, so names that differ only in case stay different.
std::string name_as_compared(std::string name) { return name; }

void pause_briefly() noexcept {
    const timespec millisecond{0, 1000 * 1000};
    nanosleep(&millisecond, nullptr);
}

}  // namespace platform
