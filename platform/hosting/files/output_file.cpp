#include "platform/hosting/files/output_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "platform/hosting/files/file_system.h"
#include "platform/hosting/files/quoted.h"

namespace platform {

namespace {

constexpr std::size_t buffer_size = 64 * 1024;
constexpr std::string_view standard_output = "-";

// A name longer than this cannot be made, whatever the file system.
constexpr std::size_t longest_name = NAME_MAX;
constexpr std::string_view temporary_suffix = ".tmp";
constexpr std::size_t random_letters = 8;

// A name beside the target for the temporary file: hidden, with random letters, the target's
// name cut where it is so long that they would not fit.
std::string temporary_name(const std::string& target) {
    std::random_device seed;
    std::mt19937 random(seed());
    constexpr std::size_t added = 2 + random_letters + temporary_suffix.size();
    std::string name = folder_of(target) + "/." + name_of(target).substr(0, longest_name - added) + ".";
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (std::size_t i = 0; i < random_letters; ++i) name += letters[random() % letters.size()];
    return name + std::string(temporary_suffix);
}

// Made without a name where the file system can (O_TMPFILE), so that not even a crash can leave
// it behind; it gets `name` only to be renamed over the target. Elsewhere made under `name`,
// exclusively, so that it is never a file someone else made.
int open_temporary(const std::string& target, std::string& name, bool& unnamed) {
    name = temporary_name(target);
#ifdef O_TMPFILE
    const int fd = open(folder_of(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    unnamed = fd >= 0;
    if (unnamed) return fd;
#else
    unnamed = false;
#endif
    for (int attempt = 0; attempt < 100; ++attempt, name = temporary_name(target)) {
        const int named = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_BINARY, 0666);
        if (named >= 0 || errno != EEXIST) return named;
    }
    return -1;
}

#ifdef O_TMPFILE
// Gives a file made without a name the name `name`, or another like it where that one is taken.
bool give_name(int fd, std::string& name, const std::string& target) {
    const std::string open_file = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt, name = temporary_name(target)) {
        // Through /proc for anyone; without it, AT_EMPTY_PATH, which needs a privilege.
        if (linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno != EEXIST && linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0))
            return true;
        if (errno != EEXIST) return false;
    }
    return false;
}
#endif

// NAME.partial beside the target, made only where nothing is and locked for as long as this
// process lives. Where one is already, EBUSY says a live program holds it, EEXIST that a run
// which did not end left it.
int open_beside(const std::string& target, std::string& name, bool take_over) {
    constexpr std::string_view suffix = ".partial";
    const std::size_t folder_size = target.find_last_of(path_separators) + 1;  // 0 where there is no folder
    std::string own = name_of(target);
    if (own.size() > longest_name - suffix.size()) {
        // Cut to make room, the name ends in a checksum of the whole: two names alike up to the
        // cut get a file each, and a run that starts again on one finds its own.
        std::uint32_t sum = 2166136261u;  // FNV-1a
        for (const char c : own) sum = (sum ^ static_cast<unsigned char>(c)) * 16777619u;
        constexpr std::string_view digits = "0123456789abcdef";
        std::string checksum = "~";
        for (int shift = 28; shift >= 0; shift -= 4) checksum += digits[(sum >> shift) & 0xf];
        own = own.substr(0, longest_name - suffix.size() - checksum.size()) + checksum;
    }
    name = target.substr(0, folder_size) + own + std::string(suffix);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_BINARY, 0666);
    if (fd >= 0) {
        flock(fd, LOCK_EX | LOCK_NB);
        return fd;
    }
    if (errno != EEXIST) return -1;
    if (take_over) {
        const int left = open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_BINARY);
        if (left < 0) return -1;
        if (flock(left, LOCK_EX | LOCK_NB) == 0) return left;
        close(left);
        errno = EBUSY;
        return -1;
    }
    const int there = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    const bool held = there >= 0 && flock(there, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (there >= 0) close(there);
    errno = held ? EBUSY : EEXIST;
    return -1;
}

// The temporary files of the outputs not yet finished, for remove_unfinished_outputs: a list
// that only grows, each node free again once its output is done with it. A node is taken
// before the file is made and given back before its name goes; the strings belong to the
// OutputFiles.
struct UnfinishedNode {
    std::atomic<const char*> name;
    UnfinishedNode* next;
};
std::atomic<UnfinishedNode*> unfinished_files = nullptr;

std::atomic<const char*>* take_slot(const char* name) {
    for (UnfinishedNode* node = unfinished_files.load(); node; node = node->next) {
        const char* free = nullptr;
        if (node->name.compare_exchange_strong(free, name)) return &node->name;
    }
    auto* node = new UnfinishedNode{name, unfinished_files.load()};
    while (!unfinished_files.compare_exchange_weak(node->next, node)) {
    }
    return &node->name;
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

// How many commits are under way: a stop handled on a thread of its own (Windows', the
// window's) waits for them to end, so that it finds every target either as it was or replaced.
std::atomic<int> commits_running = 0;

// No signal handler runs while a commit renames its files, here or on another thread.
class CommitHeld {
public:
    CommitHeld() { ++commits_running; }
    ~CommitHeld() { --commits_running; }
    CommitHeld(const CommitHeld&) = delete;
    CommitHeld& operator=(const CommitHeld&) = delete;

private:
    SignalsHeld held_;
};

struct FileId {
    FileIdentity file;
    std::string name;  // for a path not there yet, within the folder's identity
    bool operator==(const FileId&) const = default;
};

bool is_character_device(const std::string& path) {
    struct stat info = {};
    const int found =
        path == standard_output ? fstat(STDOUT_FILENO, &info) : file_status(path.c_str(), &info);
    return found == 0 && S_ISCHR(info.st_mode);
}

std::optional<FileId> file_id(const std::string& path) {
    if (path == standard_output) {
        const auto file = file_identity_of_descriptor(STDOUT_FILENO);
        return file ? std::optional(FileId{*file, {}}) : std::nullopt;
    }
    if (const auto file = file_identity(path.c_str())) return FileId{*file, {}};
    if (const auto folder = file_identity(folder_of(path).c_str()))
        return FileId{*folder, name_as_compared(name_of(path))};
    return std::nullopt;
}

}  // namespace

OutputFile::OutputFile(std::string path, std::string kind, Unfinished unfinished)
    : path_(std::move(path)), kind_(std::move(kind)) {
    if (path_ == standard_output) {
        fd_ = STDOUT_FILENO;
        owns_fd_ = false;
        return;
    }
    if (path_.empty()) fail("no file name");
    std::string refused;
    const auto followed = link_followed(path_, refused);
    if (!followed)
        fail(in_quotes(refused) +
             " is a link of another user's in a folder others may write to: not followed");
    target_ = *followed;
    struct stat info = {};
    const bool exists = file_status(target_.c_str(), &info) == 0;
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
    if (unfinished != Unfinished::hidden) {
        const bool take_over = unfinished == Unfinished::beside_taken_over;
        fd_ = open_beside(target_, temporary_, take_over);
        locked_ = true;
        kept_until_written_ = take_over;
    } else {
        fd_ = open_temporary(target_, temporary_, unnamed_);
        if (fd_ >= 0 && !unnamed_) slot_ = take_slot(temporary_.c_str());
    }
    if (fd_ < 0) {
        const std::string partial = std::exchange(temporary_, {});
        if (unfinished != Unfinished::hidden && errno == EBUSY)
            fail("another program is writing it, into " + in_quotes(partial));
        if (unfinished == Unfinished::beside && errno == EEXIST)
            fail(in_quotes(partial) +
                 " is there, left by a run that did not end: look at it, then move or remove it");
        fail_errno();
    }
    if (exists && !take_on_looks(fd_, info)) {
        const int error = errno;
        discard();
        errno = error;
        fail_errno();
    }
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
    if (kept_until_written_ && !bytes.empty()) {
        if (ftruncate(fd_, 0) != 0) fail_errno();
        kept_until_written_ = false;
    }
    while (!bytes.empty()) {
        // At most 1 GiB a call: Windows' write takes its size as an unsigned int.
        const auto chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
        const ssize_t done = write_bytes(fd_, bytes.data(), chunk);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) fail_errno();
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
}

void OutputFile::complete() {
    if (completed_) return;
    try {
        flush();
        if (temporary_.empty()) {
            if (owns_fd_) {
                const int fd = std::exchange(fd_, -1);
                if (close(fd) != 0 && errno != EINTR) fail_errno();
            }
        } else {
            if (fsync(fd_) != 0) fail_errno();
            // A file beside its target keeps its lock until it has become the target, and one
            // without a name is named from its descriptor.
            if (!locked_ && !unnamed_) {
                const int fd = std::exchange(fd_, -1);
                if (close(fd) != 0) fail_errno();
            }
        }
    } catch (const OutputError&) {
        // The program may end without unwinding (the window's _Exit): nothing may wait for a
        // destructor.
        discard();
        throw;
    }
    completed_ = true;
}

bool OutputFile::name_temporary() {
#ifdef O_TMPFILE
    if (unnamed_) {
        if (!give_name(fd_, temporary_, target_)) return false;
        unnamed_ = false;
        slot_ = take_slot(temporary_.c_str());
    }
#endif
    return true;
}

void OutputFile::fail_and_discard() {
    const int error = errno;
    discard();
    errno = error;
    fail_errno();
}

void OutputFile::commit() {
    complete();
    if (temporary_.empty()) return;
    const CommitHeld held;
    if (!name_temporary() || rename(temporary_.c_str(), target_.c_str()) != 0) fail_and_discard();
    if (fd_ >= 0) close(std::exchange(fd_, -1));  // every byte is on disk already
    forget_temporary();
}

void OutputFile::commit_together(std::span<OutputFile* const> files) {
    for (OutputFile* file : files) file->complete();
    const CommitHeld held;
    // Each target that is there is kept under a second name (a hard link) until every file is
    // in place, to be put back if a later rename fails. Where the file system gives a file no
    // second name, its target is replaced after every one that has one.
    struct Replacing {
        OutputFile* file;
        std::string kept;  // the old target's second name; empty when there was none
        bool existed;
    };
    std::vector<Replacing> order;
    std::vector<Replacing> unkept;
    const auto forget_kept = [&] {
        for (const auto& each : {&order, &unkept})
            for (const Replacing& step : *each)
                if (!step.kept.empty()) unlink(step.kept.c_str());
    };
    for (OutputFile* file : files) {
        if (file->temporary_.empty()) continue;  // a stream, complete already
        if (!file->name_temporary()) {
            forget_kept();
            file->fail_and_discard();
        }
        struct stat info = {};
        const bool existed = stat(file->target_.c_str(), &info) == 0;
        std::string kept;
        if (existed && may_remove(file->target_, info)) {
            kept = temporary_name(file->target_);
            if (link(file->target_.c_str(), kept.c_str()) != 0) kept.clear();
        }
        (kept.empty() && existed ? unkept : order).push_back({file, std::move(kept), existed});
    }
    order.insert(order.end(), unkept.begin(), unkept.end());
    for (std::size_t i = 0; i < order.size(); ++i) {
        OutputFile& file = *order[i].file;
        if (rename(file.temporary_.c_str(), file.target_.c_str()) == 0) continue;
        const int error = errno;
        for (std::size_t done = 0; done < i; ++done) {
            const Replacing& back = order[done];
            if (!back.kept.empty())
                rename(back.kept.c_str(), back.file->target_.c_str());
            else if (!back.existed)
                unlink(back.file->target_.c_str());
        }
        for (std::size_t rest = i; rest < order.size(); ++rest)
            if (!order[rest].kept.empty()) unlink(order[rest].kept.c_str());
        errno = error;
        file.fail_and_discard();
    }
    forget_kept();
    for (const Replacing& step : order) {
        if (step.file->fd_ >= 0) close(std::exchange(step.file->fd_, -1));
        step.file->forget_temporary();
    }
}

void OutputFile::finish() { commit(); }

void OutputFile::forget_temporary() noexcept {
    if (slot_) slot_->store(nullptr);
    slot_ = nullptr;
    temporary_.clear();
}

void OutputFile::discard() noexcept {
    if (fd_ >= 0 && owns_fd_) close(fd_);
    fd_ = -1;
    const SignalsHeld held;
    if (!temporary_.empty() && !unnamed_) unlink(temporary_.c_str());
    forget_temporary();
}

void remove_unfinished_outputs() noexcept {
    while (commits_running.load() > 0) pause_briefly();
    for (UnfinishedNode* node = unfinished_files.load(); node; node = node->next) {
        if (const char* name = node->name.load()) unlink(name);
    }
}

void OutputFile::fail_errno() const { fail(error_words(errno)); }

void OutputFile::fail(std::string_view reason) const {
    throw OutputError("cannot write " + kind_ + " " + in_quotes(path_) + ": " + std::string(reason));
}

bool same_output(const std::string& a, const std::string& b) {
    // Writes to one terminal or to /dev/null harm each other no more than two programs' do.
    if (is_character_device(a) && is_character_device(b)) return false;
    if (a == b) return true;
    // A file that is there is the one the system opens (a link to /dev/stdout is standard
    // output's pipe); a link to no file yet lands where it points.
    const auto id_of = [](const std::string& path) -> std::optional<FileId> {
        if (path == standard_output) return file_id(path);
        if (const auto there = file_identity(path.c_str())) return FileId{*there, {}};
        std::string refused;
        return file_id(link_followed(path, refused).value_or(path));
    };
    const auto first = id_of(a);
    return first && first == id_of(b);
}

}  // namespace platform
