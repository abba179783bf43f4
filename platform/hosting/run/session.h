// The runs of one program on one device, one after another: each on a fresh machine with the
// game's state reset, so that a seek back is a run that goes at full speed to the moment. What
// `time` reads and where the replay's keys stand are decided here once, for every program.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/hosting/replay/key_script.h"
#include "platform/hosting/run/run.h"
#include "platform/trace.h"

namespace platform {

// The game from power-on: its state reset, then its main.
using GameEntry = std::function<void()>;

// What `time` reads as a run starts: the replay's own epoch, or else `otherwise` (the wall
// clock for the programs a person plays, a fixed one for the simulator).
WallTime run_epoch(const std::optional<KeyScript>& replay, WallTime otherwise);

// The wall clock now, in whole seconds.
WallTime wall_clock_now();

// The moment a replay's keys end: the furthest its script came to.
GameTime replay_length(const KeyScript& replay);

class Session {
public:
    // The runs play `replay`'s keys as `first` says (its `replay` is set to them here);
    // `record` and `tracer` (either may be null) and `device` outlive the session.
    Session(Device& device, std::vector<ScriptedKey> replay, RunSettings first, RunRecord* record = nullptr,
            Tracer* tracer = nullptr);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the next run and plays `game` in it; its end leaves through the device's end().
    [[noreturn]] void run(const GameEntry& game);

    // The run ended as `end`: whether another follows (a seek back), which run() then starts.
    bool goes_on_after(const RunEnd& end);

    // The last run started stops for `reason` (Run::stop_here): for a program that left play()
    // by an exception of the system's (memory ran out).
    RunEnd stop_here(EndReason reason);

private:
    Device& device_;
    std::vector<ScriptedKey> replay_;
    RunSettings next_;
    RunRecord* record_;
    Tracer* tracer_;
    // Kept here rather than on the game's stack, which the page leaves without unwinding.
    std::optional<Run> run_;
};

// The session's runs, one after another, until one ends for good: how it ended. For programs
// whose device throws the end (device.h).
RunEnd play(Session& session, const GameEntry& game);

}  // namespace platform
