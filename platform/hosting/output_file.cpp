#include "platform/hosting/output_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <utility>

#include "platform/hosting/file_system.h"
#include "platform/hosting/quoted.h"

namespace platform {

namespace {

constexpr std::size_t buffer_size = 64 * 1024;
constexpr std::string_view standard_output = "-";

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of(path_separators);
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const auto slash = path.find_last_of(path_separators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A symbolic link to a regular file is kept: the file it points to is what gets replaced.
std::string link_followed(const std::string& path) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Opened exclusively, so that it is never a file someone else made, with the target's
// permissions where there is one and otherwise those the umask gives a new file.
int open_temporary(const std::string& target, std::optional<mode_t> mode, std::string& name) {
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string stem = folder_of(target) + "/." + name_of(target) + ".";
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem;
        for (int i = 0; i < 8; ++i) name += letters[random() % letters.size()];
        name += ".tmp";
        const int fd =
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_BINARY, mode.value_or(0666));
        if (fd >= 0) {
            if (mode && fchmod(fd, *mode) != 0) {
                const int error = errno;
                close(fd);
                unlink(name.c_str());
                errno = error;
                return -1;
            }
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// The temporary files of the outputs not yet finished, for remove_unfinished_outputs. A slot
// is taken before the file is made and given back before its name goes; the strings belong
// to the OutputFiles. Past this many at once, a file is left out and a signal may leave it.
constexpr std::size_t most_unfinished = 256;
std::array<std::atomic<const char*>, most_unfinished> unfinished{};

std::atomic<const char*>* take_slot(const char* name) {
    for (auto& slot : unfinished) {
        const char* free = nullptr;
        if (slot.compare_exchange_strong(free, name)) return &slot;
    }
    return nullptr;
}

// Between making a temporary file and noting it down, or renaming it and crossing it off, no
// signal handler may run: the file would be left behind, or another file removed.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

struct FileId {
    FileIdentity file;
    std::string name;  // for a path not there yet, within the folder's identity
    bool operator==(const FileId&) const = default;
};

bool is_character_device(const std::string& path) {
    struct stat info {};
    const int found = path == standard_output ? fstat(STDOUT_FILENO, &info) : stat(path.c_str(), &info);
    return found == 0 && S_ISCHR(info.st_mode);
}

std::optional<FileId> file_id(const std::string& path) {
    if (path == standard_output) {
        const auto file = file_identity_of_descriptor(STDOUT_FILENO);
        return file ? std::optional(FileId{*file, {}}) : std::nullopt;
    }
    if (const auto file = file_identity(path.c_str())) return FileId{*file, {}};
    if (const auto folder = file_identity(folder_of(path).c_str())) return FileId{*folder, name_of(path)};
    return std::nullopt;
}

}  // namespace

OutputFile::OutputFile(std::string path, std::string kind) : path_(std::move(path)), kind_(std::move(kind)) {
    if (path_ == standard_output) {
        fd_ = STDOUT_FILENO;
        owns_fd_ = false;
        return;
    }
    if (path_.empty()) fail("no file name");
    target_ = link_followed(path_);
    struct stat info {};
    const bool exists = stat(target_.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) fail(std::strerror(EISDIR));
        fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_BINARY);
        if (fd_ < 0) fail_errno();
        return;
    }
    if (!exists && errno != ENOENT) fail_errno();
    // A file there that we may not write stays as it is, however writable its folder.
    if (exists && access(target_.c_str(), W_OK) != 0) fail_errno();
    const SignalsHeld held;
    fd_ = open_temporary(target_, exists ? std::optional<mode_t>(info.st_mode & 07777) : std::nullopt,
                         temporary_);
    if (fd_ < 0) {
        temporary_.clear();
        fail_errno();
    }
    slot_ = take_slot(temporary_.c_str());
    buffer_.reserve(buffer_size);
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > buffer_size) {
        flush();
        if (bytes.size() > buffer_size) return write_all(bytes);
    }
    buffer_.append(bytes);
}

void OutputFile::write_at(std::uint64_t offset, std::string_view bytes) {
    flush();
    while (!bytes.empty()) {
        const ssize_t done = pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) fail_errno();
        bytes.remove_prefix(static_cast<std::size_t>(done));
        offset += static_cast<std::uint64_t>(done);
    }
}

void OutputFile::flush() {
    const std::string pending = std::move(buffer_);
    buffer_.clear();
    buffer_.reserve(buffer_size);
    write_all(pending);
}

void OutputFile::truncate(std::uint64_t size) {
    buffer_.clear();
    if (ftruncate(fd_, static_cast<off_t>(size)) != 0) fail_errno();
    if (lseek(fd_, static_cast<off_t>(size), SEEK_SET) < 0) fail_errno();
}

void OutputFile::write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) fail_errno();
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
}

void OutputFile::finish() {
    flush();
    if (temporary_.empty()) {
        if (owns_fd_) {
            const int fd = std::exchange(fd_, -1);
            if (close(fd) != 0 && errno != EINTR) fail_errno();
        }
        return;
    }
    if (fsync(fd_) != 0) fail_errno();
    const int fd = std::exchange(fd_, -1);
    if (close(fd) != 0) fail_errno();
    const SignalsHeld held;
    if (rename(temporary_.c_str(), target_.c_str()) != 0) fail_errno();
    forget_temporary();
}

void OutputFile::forget_temporary() noexcept {
    if (slot_) slot_->store(nullptr);
    slot_ = nullptr;
    temporary_.clear();
}

void OutputFile::discard() noexcept {
    if (fd_ >= 0 && owns_fd_) close(fd_);
    fd_ = -1;
    const SignalsHeld held;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    forget_temporary();
}

void remove_unfinished_outputs() noexcept {
    for (const auto& slot : unfinished) {
        if (const char* name = slot.load()) unlink(name);
    }
}

void OutputFile::fail_errno() const { fail(std::strerror(errno)); }

void OutputFile::fail(std::string_view reason) const {
    throw OutputError("cannot write " + kind_ + " " + quoted(path_) + ": " + std::string(reason));
}

bool same_output(const std::string& a, const std::string& b) {
    // Writes to one terminal or to /dev/null harm each other no more than two programs' do.
    if (is_character_device(a) && is_character_device(b)) return false;
    if (a == b) return true;
    const auto first = file_id(a);
    return first && first == file_id(b);
}

}  // namespace platform
