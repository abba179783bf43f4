#include <cerrno>
#include <climits>
#include <ctime>

#include "platform/hosting/files/file_system.h"

namespace platform {

namespace {

FileIdentity identity(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// The kernel's rule for links in shared folders (fs.protected_symlinks): in a sticky folder
// that everyone may write to (/tmp), a link is followed only when it belongs to the one who
// follows it or to the folder's owner, so that no other user can point a writer at a file of
// its own choosing.
bool may_follow(const std::string& link, const struct stat& info) {
    struct stat folder = {};
    if (stat(folder_of(link).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || info.st_uid == geteuid() || info.st_uid == folder.st_uid;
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

std::string name_as_compared(std::string name) { return name; }

void pause_briefly() noexcept {
    const timespec millisecond{0, 1000 * 1000};
    nanosleep(&millisecond, nullptr);
}

std::optional<std::string> link_followed(const std::string& path, std::string& refused) {
    constexpr int most_hops = 40;  // the kernel's own bound
    std::string target = path;
    for (int hop = 0; hop < most_hops; ++hop) {
        struct stat info = {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        if (!may_follow(target, info)) {
            refused = target;
            return std::nullopt;
        }
        std::string points(PATH_MAX, '\0');
        const ssize_t size = readlink(target.c_str(), points.data(), points.size());
        if (size < 0) return target;
        points.resize(static_cast<std::size_t>(size));
        target = points.starts_with('/') ? points : folder_of(target) + "/" + points;
    }
    errno = ELOOP;
    return target;
}

bool may_remove(const std::string& path, const struct stat& info) {
    struct stat folder = {};
    if (stat(folder_of(path).c_str(), &folder) != 0) return false;
    const uid_t me = geteuid();
    return !(folder.st_mode & S_ISVTX) || me == 0 || info.st_uid == me || folder.st_uid == me;
}

bool take_on_looks(int fd, const struct stat& old) {
    if ((old.st_uid != geteuid() || old.st_gid != getegid()) && fchown(fd, old.st_uid, old.st_gid) != 0 &&
        errno != EPERM)
        return false;
    return fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace platform
