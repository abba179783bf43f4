#include "platform/hosting/replay/replay_recording.h"

#include <ctime>
#include <utility>

namespace platform {

namespace {

std::string utc_date(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    char text[32] = "an unknown date";
    if (gmtime_r(&time, &parts)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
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
