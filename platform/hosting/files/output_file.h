// A file the program writes is written whole or not at all, and a failure never costs the
// user the file that was there.
//
// A regular file, or a path where nothing is yet, is written to a temporary file beside it
// (with the owner, group and permissions of the file it replaces),
// renamed into place by finish() once every byte is on disk; an unfinished one removes only
// that temporary file. Anything else (a pipe, a terminal, a device, "-" for standard output)
// is written to as a stream and never removed, truncated or replaced. A symbolic link is followed
// only where the kernel would follow it for the writer (its rule for links in shared folders),
// and stays a link.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/hosting/files/output.h"

namespace platform {

// A file that cannot be written. The message names the file and the system's reason.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a file is written until it is finished.
enum class Unfinished {
    // A file without a name in the target's folder, where the file system can make one, so
    // that nothing is left of it after a crash; elsewhere .NAME.XXXXXXXX.tmp, gone whenever
    // the file is not finished. It is named so only for the instant before it is renamed.
    hidden,
    // NAME.partial, for a file that is whole up to its last line at every moment (a replay):
    // what a crash or a power cut leaves of it is there to be found. It is made only where no
    // file of that name is, and locked while written, so that two programs never write one
    // target: the second is refused, and so is a start that finds one a crash left.
    beside,
    // The same NAME.partial, taken over where a run that did not end left one (a resumed
    // game): locked as `beside` locks it, refused while another program holds it, and its
    // bytes kept until the first write starts it again.
    beside_taken_over,
};

class OutputFile final : public Output {
public:
    // `kind` names the file in messages: "cannot write KIND 'PATH': REASON". Opens it at once,
    // so that a path that cannot be written fails before any work is done. Throws OutputError.
    OutputFile(std::string path, std::string kind, Unfinished unfinished = Unfinished::hidden);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() override;

    const std::string& path() const { return path_; }

    void write(std::string_view bytes) override;
    bool seekable() const override { return !temporary_.empty(); }
    void write_at(std::uint64_t offset, std::string_view bytes) override;

    // Hands everything written so far to the system, so that a stream read as it grows (a
    // trace followed with tail -f) ends on a whole line when the writer writes whole lines.
    void flush();

    // Cuts what is written back to its first `size` bytes, so that a writer whose write failed
    // half-way can keep the file to its whole records. Only where seekable() (the temporary
    // file, never a stream); what is not yet flushed is dropped. Throws OutputError.
    void truncate(std::uint64_t size);

    // Puts the file in place: flushed, on disk and renamed over the target, or for a stream
    // flushed and closed. Throws OutputError; the target is then as it was (a stream: as far
    // as it was written) and the temporary file gone.
    void finish();

    // finish() in two steps, for a set of files that replace their targets together or not at
    // all: complete() writes every byte to disk and closes the file, commit() renames it over
    // the target. Complete them all, then commit them all; an OutputFile completed and never
    // committed removes its temporary file, and leaves its target as it was, as any unfinished
    // one does. Both throw OutputError, the temporary file then removed.
    void complete();
    void commit();

    // Puts every one of `files` in place, all of them or none: completes them, then renames
    // them over their targets with every signal held until the last is in place, and a stop
    // on another thread waiting for it. A rename that fails puts back each target already
    // replaced (kept under a second name until all are in place) before it throws. Streams
    // among them are only flushed and closed. Throws OutputError.
    static void commit_together(std::span<OutputFile* const> files);

    // Gives the file up, as an unfinished one: the temporary file goes, the target stays as
    // it was. For a program that ends without unwinding.
    void abandon() noexcept { discard(); }

private:
    [[noreturn]] void fail(std::string_view reason) const;
    [[noreturn]] void fail_errno() const;
    void write_all(std::string_view bytes);
    void discard() noexcept;
    bool name_temporary();
    [[noreturn]] void fail_and_discard();
    void forget_temporary() noexcept;

    std::string path_;
    std::string kind_;
    std::string target_;     // where the temporary file is renamed to: the path, links followed
    std::string temporary_;  // empty for a stream
    std::atomic<const char*>* slot_ = nullptr;  // where remove_unfinished_outputs finds it
    int fd_ = -1;
    bool owns_fd_ = true;  // not standard output's
    bool completed_ = false;
    bool locked_ = false;              // Unfinished::beside
    bool unnamed_ = false;             // a temporary file without a name yet
    bool kept_until_written_ = false;  // Unfinished::beside_taken_over, before the first write
    std::string buffer_;
};

// For the handler of a signal that ends the program: removes the temporary file of every
// OutputFile not yet finished, with async-signal-safe calls only.
void remove_unfinished_outputs() noexcept;

// Whether two outputs would land on one file: the same path, or one file by device and inode
// (a link, "./f" and "f"), or for paths not there yet the same name in one folder; "-" is
// standard output's file. Two character devices (a terminal, /dev/null) never are.
bool same_output(const std::string& a, const std::string& b);

}  // namespace platform
