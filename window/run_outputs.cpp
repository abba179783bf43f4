#include "window/run_outputs.h"

#include <cstdio>
#include <utility>

namespace window {

// `kind` is copied into file_ and then moved into kind_, so file_ must be declared before kind_.
RunOutputs::File::File(const std::string& path, std::string kind, bool line_by_line)
    : file_(path, kind, line_by_line ? platform::Unfinished::beside : platform::Unfinished::hidden),
      kind_(std::move(kind)),
      line_by_line_(line_by_line) {}

void RunOutputs::File::write(std::string_view bytes) {
    if (!failure_.empty()) return;
    try {
        file_.write(bytes);
        if (line_by_line_) {
            file_.flush();
            // Counted only once flushed. If lines of 20 and 30 bytes went out and the third fails,
            // the file is cut back to 50.
            whole_bytes_ += bytes.size();
        }
    } catch (const platform::OutputError& error) {
        failure_ = error.what();
        if (!line_by_line_ || !file_.seekable()) return;
        try {
            file_.truncate(whole_bytes_);
        } catch (const platform::OutputError&) {
            // The first failure is the one to tell.
        }
    }
}

void RunOutputs::File::finish() noexcept {
    if (!failure_.empty()) {
        // A replay keeps its whole lines; a trace cut anywhere, or a replay of no line, would
        // cost the file that was there.
        const bool kept = line_by_line_ && whole_bytes_ > 0;
        std::fprintf(stderr, "quorbinex: %s: the %s %s\n", failure_.c_str(), kind_.c_str(),
                     kept ? "holds what came before" : "is left as it was");
        if (!kept) return file_.abandon();
    }
    // A file written beside its target that fails now (its last bytes, its rename) leaves the
    // target as it was; a stream keeps what reached it.
    const bool beside_its_target = file_.seekable();
    try {
        file_.finish();
    } catch (const platform::OutputError& error) {
        if (beside_its_target)
            std::fprintf(stderr, "quorbinex: %s: the %s is left as it was\n", error.what(), kind_.c_str());
        else
            std::fprintf(stderr, "quorbinex: %s\n", error.what());
    }
}

RunOutputs::RunOutputs(const OutputPaths& paths, std::string_view program, std::int64_t epoch_seconds) {
    if (paths.replay) {
        replay_file_.emplace(*paths.replay, "replay", true);
        // The callback holds `this`, so the object must stay where it was built.
        replay_.emplace(program, epoch_seconds, [this](std::string_view line) { replay_file_->write(line); });
    }
    if (paths.trace) {
        trace_file_.emplace(*paths.trace, "trace", false);
        tracer_.emplace(*trace_file_);
    }
}

void RunOutputs::finish(const platform::RunEnd& end) noexcept {
    if (replay_) {
        // Told before its file is finished, so that a closing line can still be written.
        replay_->ended(platform::told(end));
        replay_file_->finish();
    }
    if (trace_file_) trace_file_->finish();
}

}  // namespace window
