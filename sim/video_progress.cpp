/*
 * Rewrites one status line from the video time done and the real time since construction; whether
 * to write at all is settled once, in the constructor, and the destructor erases the line if one
 * was written.
 */
#include "sim/video_progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace sim {

namespace {

constexpr auto between_lines = std::chrono::milliseconds(250);

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", value);
    return text;
}

// Standard error has no buffer: each line reaches the terminal whole, at once.
void put(const std::string& text) { std::fputs(text.c_str(), stderr); }

}  // namespace

VideoProgress::VideoProgress(std::optional<std::int64_t> total_us)
    : shown_(isatty(STDERR_FILENO) == 1), total_us_(total_us) {}

VideoProgress::~VideoProgress() {
    if (written_) put("\r\033[K");
}

void VideoProgress::at(std::int64_t done_us) {
    if (!shown_) return;
    const auto now = Clock::now();
    // A call within the interval is dropped, not deferred, so the line may lag behind the last
    // frame.
    if (now - last_shown_ < between_lines) return;
    last_shown_ = now;
    const double done = static_cast<double>(done_us) / 1e6;
    const double spent = std::chrono::duration<double>(now - started_).count();
    const double speed = spent > 0 ? done / spent : 0;
    std::string line = "\rquorbinex-sim: video " + seconds(done);
    if (total_us_) line += " of " + seconds(static_cast<double>(*total_us_) / 1e6);
    char rate[32];
    std::snprintf(rate, sizeof rate, ", %.1fx real time", speed);
    line += rate;
    // With 20 s of 60 s done in 5 s, the speed is 4.0x and (60 - 20) / 4 leaves 10.0 s; a speed of
    // zero must not become the divisor.
    if (total_us_ && speed > 0)
        line += ", " + seconds((static_cast<double>(*total_us_) / 1e6 - done) / speed) + " left";
    // The erase after the text clears what a longer earlier line left behind.
    put(line + "\033[K");
    written_ = true;
}

}  // namespace sim
