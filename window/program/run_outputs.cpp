#include "window/program/run_outputs.h"

#include <cstdio>
#include <utility>

namespace window {

RunOutputs::File::File(const std::string& path, std::string kind, platform::Unfinished unfinished)
    : file_(path, kind, unfinished),
      kind_(std::move(kind)),
      line_by_line_(unfinished != platform::Unfinished::hidden) {}

void RunOutputs::File::write(std::string_view bytes) {
    if (!failure_.empty()) return;
    try {
        file_.write(bytes);
        if (line_by_line_) {
            file_.flush();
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

void RunOutputs::File::restart() {
    if (!failure_.empty() || !file_.seekable()) return;
    try {
        file_.truncate(0);
        whole_bytes_ = 0;
    } catch (const platform::OutputError& error) {
        failure_ = error.what();
    }
}

RunOutputs::RunOutputs(const OutputPaths& paths, std::string_view program, std::int64_t epoch_seconds)
    : program_(program), epoch_seconds_(epoch_seconds) {
    using platform::Unfinished;
    if (paths.replay)
        replay_file_.emplace(*paths.replay, "replay",
                             paths.replay_taken_over ? Unfinished::beside_taken_over : Unfinished::beside);
    if (paths.trace) {
        trace_file_.emplace(*paths.trace, "trace", Unfinished::hidden);
        tracer_.emplace(*trace_file_);
    }
}

platform::KeyLog* RunOutputs::key_log() {
    if (replay_file_ && !replay_)
        replay_.emplace(program_, epoch_seconds_,
                        [this](std::string_view line) { replay_file_->write(line); });
    return replay_ ? &*replay_ : nullptr;
}

void RunOutputs::finish(const platform::RunEnd& end) noexcept {
    if (replay_file_) {
        key_log();
        replay_->ended(platform::whole_ms(end.at), platform::told(end));
        replay_file_->finish();
    }
    if (trace_file_) trace_file_->finish();
}

void RunOutputs::restarted() {
    if (trace_file_) trace_file_->restart();
}

}  // namespace window
