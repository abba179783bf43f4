#include "platform/hosting/replay/replay_recording.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace platform {

namespace {

// Worked out from the calendar rather than by the C library's gmtime and strftime, whose time
// zones and formats would come into the page's wasm and loader for this one line.
std::string utc_date(std::int64_t seconds) {
    using namespace std::chrono;
    constexpr std::int64_t day_seconds = 24 * 60 * 60;
    const std::int64_t day = seconds / day_seconds - (seconds % day_seconds < 0 ? 1 : 0);
    // The calendar's years go to 32767 either side of year 0.
    constexpr std::int64_t first_day = sys_days{year::min() / January / 1}.time_since_epoch().count();
    constexpr std::int64_t last_day = sys_days{year::max() / December / 31}.time_since_epoch().count();
    if (day < first_day || day > last_day) return "an unknown date";
    const year_month_day date{sys_days{days{day}}};
    const auto second = static_cast<unsigned>(seconds - day * day_seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u UTC", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), second / 3600,
                  second / 60 % 60, second % 60);
    return text;
}

}  // namespace

ReplayRecording::ReplayRecording(std::string_view program, std::int64_t epoch_seconds,
                                 std::function<void(std::string_view line)> on_line)
    : on_line_(std::move(on_line)) {
    add(std::string(replay_first_words) + std::string(program) + " on " + utc_date(epoch_seconds) + "\n");
    add("# Replay it: quorbinex-sim --keys-file FILE   Watch it: quorbinex --replay FILE\n");
    add("# +N: N ms later on the game's clock, which runs only while the game waits.\n");
    add("epoch:" + std::to_string(epoch_seconds) + "\n");
}

void ReplayRecording::typed(std::int64_t at_ms, std::span<const ScriptedKey> keys) {
    if (full_) return;
    std::int64_t presses = 0;
    for (const ScriptedKey& key : keys) presses += key.presses;
    // A replay holds no more than a script may, so that every program plays what it recorded;
    // the run goes on, and the replay says where it stopped.
    if (presses > most_key_presses - presses_) {
        full_ = true;
        add("# full: this replay holds " + std::to_string(presses_) +
            " key presses, and a replay may hold no more than " + std::to_string(most_key_presses) +
            ": the run went on from " + std::to_string(at_ms) + " ms without it\n");
        return;
    }
    presses_ += presses;
    // Times from one line to the next keep a long replay small.
    std::string line = "+";
    line += std::to_string(at_ms - last_ms_);
    last_ms_ = at_ms;
    for (const ScriptedKey& key : keys) {
        line += ' ';
        line += key_script_token(key);
    }
    line += '\n';
    add(std::move(line));
}

void ReplayRecording::reached(std::int64_t at_ms) {
    constexpr std::int64_t mark_every_ms = 1000;
    if (!full_ && at_ms - last_ms_ >= mark_every_ms) mark(at_ms);
}

void ReplayRecording::ended(std::int64_t at_ms, std::string_view how) {
    if (!full_ && at_ms > last_ms_) mark(at_ms);
    add(std::string(replay_end_words) + std::string(how) + "\n");
}

void ReplayRecording::mark(std::int64_t at_ms) {
    add("+" + std::to_string(at_ms - last_ms_) + "\n");
    last_ms_ = at_ms;
}

void ReplayRecording::add(std::string line) { on_line_(line); }

}  // namespace platform
