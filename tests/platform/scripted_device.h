// A device for tests of the run: its real time moves only as its sleeps say, by `drawing` more
// each time (the drawing between waits); keys are typed, seeks and stops asked, and the player
// goes away, at the sleeps a test names. What it was told to show and sound is kept.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/hosting/run/device.h"
#include "platform/hosting/run/run.h"
#include "platform/hosting/run/session.h"
#include "tests/platform/recording_tracer.h"

namespace platform::testing_support {

class ScriptedDevice final : public Device {
public:
    bool open_display() override { return true; }
    void show(const Picture& picture) override {
        ++shows;
        shown = &picture;
    }
    RealTime now() override { return now_; }
    void sleep_until(RealTime deadline, KeyQueue& typed, bool until_key) override {
        ++sleeps;
        if (deadline == no_deadline) {
            endless_sleeps.push_back(until_key);
            if (shown) standing_pictures.push_back(*shown);
            // Nothing scheduled would end it: the run is stopped rather than left hanging.
            if (!keys_at_sleep.contains(sleeps) && !seek_at_sleep.contains(sleeps) &&
                stop_at_sleep != sleeps && away_at_sleep != sleeps) {
                ADD_FAILURE() << "an endless sleep with nothing to end it, at sleep " << sleeps;
                stop_at_sleep = sleeps;
            }
        } else {
            slept_for.push_back(std::max(deadline - now_, microseconds{0}));
            if (keep_picture_at && *keep_picture_at >= now_ && *keep_picture_at < deadline && shown)
                kept_picture = *shown;
            now_ = std::max(now_, deadline);
        }
        now_ += drawing;
        if (const auto keys = keys_at_sleep.find(sleeps); keys != keys_at_sleep.end())
            for (const Key& key : keys->second) typed.push(key);
        if (away_at_sleep == sleeps) away_now = true;
    }
    void take_keys(KeyQueue&) override {}
    std::optional<EndReason> stop_asked() override {
        if (stop_at_sleep == sleeps) return EndReason::window_closed;
        return std::nullopt;
    }
    void sound(int hz) override { sounds.push_back(hz); }
    bool away() override { return away_now; }
    void wait_while_away(KeyQueue&) override {
        now_ += away_for;
        away_now = false;
    }
    void keep_answering(KeyQueue&) override { ++answers; }
    void watching(const std::optional<WatchState>& state) override { watched.push_back(state); }
    void resuming(const std::optional<GameTime>& at) override { resumed.push_back(at); }
    std::optional<GameTime> seek_asked() override {
        const auto seek = seek_at_sleep.find(sleeps);
        if (seek == seek_at_sleep.end() || seek_told_at_ == sleeps) return std::nullopt;
        seek_told_at_ = sleeps;
        return seek->second;
    }

    microseconds drawing{0};
    int sleeps = 0;
    std::map<int, std::vector<Key>> keys_at_sleep;
    std::map<int, GameTime> seek_at_sleep;
    std::optional<int> stop_at_sleep;
    std::optional<int> away_at_sleep;
    microseconds away_for{0};
    // The picture shown while real time passes this moment.
    std::optional<RealTime> keep_picture_at;

    int shows = 0;
    int answers = 0;
    std::vector<int> sounds;
    std::vector<bool> endless_sleeps;  // until_key of each sleep with no deadline
    std::vector<microseconds> slept_for;
    std::vector<std::optional<WatchState>> watched;
    std::vector<std::optional<GameTime>> resumed;
    const Picture* shown = nullptr;
    std::optional<Picture> kept_picture;
    std::vector<Picture> standing_pictures;  // shown at each sleep with no deadline

private:
    RealTime now_{};
    bool away_now = false;
    int seek_told_at_ = -1;
};

// What the record is told, and the keys logged to it as a key script.
struct ToldRecord final : RunRecord, KeyLog {
    explicit ToldRecord(std::vector<CopiedCall>* calls = nullptr) : trace(calls) {}
    KeyLog* key_log() override { return this; }
    void typed(std::int64_t at_ms, std::span<const ScriptedKey> keys) override {
        for (const ScriptedKey& key : keys)
            script += "@" + std::to_string(at_ms) + " " + key_script_token(key) + " ";
    }
    void finish(const RunEnd& end) noexcept override { ends.push_back(told(end)); }
    void restarted() override {
        ++restarts;
        if (trace) trace->clear();
    }
    std::vector<CopiedCall>* trace;
    std::vector<std::string> ends;
    std::string script;
    int restarts = 0;
};

struct Ran {
    RunEnd end;
    std::vector<std::string> told;
    std::string recorded;  // the keys the record got, as a key script
    int restarts = 0;
};

// The session's runs of `game` on `device` to their end.
inline Ran run_game(ScriptedDevice& device, std::vector<ScriptedKey> keys, const RunSettings& settings,
                    const GameEntry& game, RecordingTracer* tracer = nullptr) {
    ToldRecord record(tracer ? &tracer->calls : nullptr);
    Session session(device, std::move(keys), settings, &record, tracer);
    const RunEnd end = play(session, game);
    return {end, record.ends, record.script, record.restarts};
}

inline RunSettings live() {
    RunSettings settings;
    settings.then = RunSettings::Then::live;
    return settings;
}

inline RunSettings replayed(bool watched = false, GameTime length = {}) {
    RunSettings settings;
    settings.watched = watched;
    settings.length = length;
    return settings;
}

}  // namespace platform::testing_support
