// The clocks of a run, each a type of its own, so that a time on one is never read as a time on
// another and two of them are never added:
//   - the game's clock, which moves only while the game waits, and by what it waits for, so
//     that a replay of the run makes the same calls at the same times;
//   - real time since the run began, which the waits take and the speaker plays in;
//   - the trace's clock, which stamps each call: the game's, or real time when asked;
//   - the wall clock, which `time` reads: the run's epoch and the game's whole seconds since.
// Every conversion between them is here.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// A clock that only names its times: none of these is read from the system here.
template <class Which>
struct RunClock {
    using rep = std::int64_t;
    using period = std::micro;
    using duration = microseconds;
    using time_point = std::chrono::time_point<RunClock>;
    static constexpr bool is_steady = true;
};

using GameTime = RunClock<struct GameClockName>::time_point;
using RealTime = RunClock<struct RealClockName>::time_point;
using TraceTime = RunClock<struct TraceClockName>::time_point;
using WallTime = std::chrono::sys_seconds;

// Whole milliseconds, as replays and end records write the game's clock.
constexpr std::int64_t whole_ms(GameTime at) {
    return std::chrono::floor<milliseconds>(at.time_since_epoch()).count();
}
constexpr GameTime at_ms(std::int64_t ms) { return GameTime{milliseconds{ms}}; }

// A trace stamps its calls with one clock or the other.
constexpr TraceTime on_trace_clock(GameTime at) { return TraceTime{at.time_since_epoch()}; }
constexpr TraceTime on_trace_clock(RealTime at) { return TraceTime{at.time_since_epoch()}; }

// What `time` reads: the epoch, on by the game clock's whole seconds. It moves only as the game's
// clock does, so a replay of the run reads what the run read.
constexpr WallTime wall_time(WallTime epoch, GameTime game) {
    return epoch + std::chrono::floor<std::chrono::seconds>(game.time_since_epoch());
}

}  // namespace platform
