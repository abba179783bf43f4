// The files a run of the window program writes as it goes: the replay (--record) and the call
// trace (--trace). Both are opened before the game starts, so that a path that cannot be
// written stops the program before the window opens; both are put in place when the run ends,
// however it ends. A file that fails meanwhile (a full disk) stops growing, the game goes on,
// and the end says so on standard error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/hosting/files/output_file.h"
#include "platform/hosting/files/trace_writer.h"
#include "platform/hosting/replay/replay_recording.h"
#include "platform/hosting/run/live_run.h"
#include "platform/hosting/run/run.h"

namespace window {

struct OutputPaths {
    std::optional<std::string> replay;
    std::optional<std::string> trace;
    // The replay goes on into the NAME.partial that a run which did not end left (--resume).
    bool replay_taken_over = false;
};

class RunOutputs final : public platform::RunRecord {
public:
    // `program` with its version heads the replay; `epoch_seconds` is what time reads at the
    // start. Throws platform::OutputError.
    RunOutputs(const OutputPaths& paths, std::string_view program, std::int64_t epoch_seconds);

    platform::Tracer* tracer() { return tracer_ ? &*tracer_ : nullptr; }
    // The replay begins at the first call, so that a replay taken over keeps what it held until
    // the run has come back to where it ended.
    platform::KeyLog* key_log() override;

    // Every file is put in place, and what could not be written is said on standard error.
    void finish(const platform::RunEnd& end) noexcept override;
    // A seek back: the trace starts again with the run.
    void restarted() override;

private:
    // A file that stops at its first failure and keeps the reason for the end.
    class File final : public platform::Output {
    public:
        // A file not hidden until it is finished (a replay) is written line by line: each write
        // goes to the system at once, so that the file on disk always ends on a whole line,
        // even after a write that failed half-way.
        File(const std::string& path, std::string kind, platform::Unfinished unfinished);
        void write(std::string_view bytes) override;
        bool seekable() const override { return false; }
        void write_at(std::uint64_t, std::string_view) override {}
        void finish() noexcept;
        // Back to empty, where the file can be (not a stream).
        void restart();

    private:
        platform::OutputFile file_;
        std::string kind_;
        bool line_by_line_;
        std::uint64_t whole_bytes_ = 0;  // written and flushed, line by line
        std::string failure_;
    };

    std::string program_;
    std::int64_t epoch_seconds_;
    std::optional<File> replay_file_;
    std::optional<platform::ReplayRecording> replay_;
    std::optional<File> trace_file_;
    std::optional<platform::TraceWriter> tracer_;
};

}  // namespace window
