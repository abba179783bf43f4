// What the game's side asks of the page (host.js). The waits return to the browser's event
// loop until they are over (Asyncify), so the page stays responsive and the processor idle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace web::page {

// A new picture stands: the page paints it at its next display frame.
void request_paint();

// The page's clock in milliseconds: real time, which goes on while the page is hidden (the run
// stands still meanwhile, platform/hosting/run/run.h).
double now_ms();

// Yields to the browser until now_ms() has reached `deadline_ms`, or earlier when the page is
// hidden or the watcher asked for another moment (interrupted()).
void sleep_until(double deadline_ms);

// Yields to the browser until a key has arrived (at once when one is waiting), or the wait is
// interrupted().
void wait_for_key();

// Whether a wait is to end before its time: the page is hidden, or a moment was asked for.
bool interrupted();

// The page is hidden (another tab, a phone's home screen).
bool hidden();

// Yields to the browser until the page is shown again.
void wait_until_shown();

// Yields to the browser for a moment: its display, its input and its timers go on.
void breathe();

// Moves up to `capacity` waiting keys into `codes`: a character code, or 256 plus the scan code
// of an extended key. Returns how many.
int take_keys(int* codes, int capacity);

// The page's audio, suspended while the speaker was silent, runs again. True when it had been
// suspended.
bool wake_audio();

// Where the watched replay stands: the timeline's place and length, the speed, and the words
// for the slider (`at_told`) and for a screen reader (`told`).
void watching(double at_ms, double length_ms, bool paused, std::string_view speed, std::string_view at_told,
              std::string_view told);
// Nobody watches any more: the game was taken over and plays live.
void watching_ended();
// The moment the timeline asked for, in ms, taken once; negative for none.
double seek_asked();

// A resumed game stands still at `at_told` until the player's first key; then resumed().
void resuming(std::string_view at_told);
void resumed();

// The run's record is a live game's from now on: the page keeps it for resuming as it grows.
void record_live();
// A new run starts from power-on: the record and the trace start again.
void restarted();

// Leaves the run: the game's stack is abandoned, unwound by a JavaScript exception that the
// page catches where it started the run (web_run). Only outside the page's waits.
[[noreturn]] void leave_run();

// The game has ended with `status`, for good: the page says so and offers to start it again.
void ended(int status);

// What the page was given (?replay=URL, or a file dropped on it, or a game kept from an earlier
// visit to resume), once it has loaded (the wait returns to the browser). The page keeps it,
// for Save replay.
struct GivenReplay {
    enum class Kind { none, unloadable, loaded, stored };
    Kind kind;                // unloadable: the page has said why
    std::uint64_t bytes = 0;  // loaded and stored: its length
};
GivenReplay replay_given();

// The given replay's bytes, as given.
std::string replay_text(std::uint64_t bytes);

// The replay given cannot be watched, for `why`: the page says so.
void replay_refused(const std::string& why);

// What the page says of the replay it shows, beside its notice that any key stops it.
void replay_noted(const std::string& what);

// The stored game cannot be resumed, for `why`: the page says so and forgets it.
void stored_refused(const std::string& why);

// Asks the player whether to resume the stored game, which got to `at_told`, or start anew;
// true for resume.
bool offer_resume(std::string_view at_told);

// Whether the page was asked for the call trace (?trace), which tests compare with the
// simulator's.
bool trace_wanted();

// One piece of the trace, for the page to keep.
void traced(std::string_view bytes);

// What the screen shows now, in words, for the page to say to a screen reader, and whether any
// key goes on from it (a tap on the picture is one there).
void announce(std::string_view words, bool any_key);

// The next line of the run's replay, for the page to keep: it has it by the game's next wait.
void recorded(std::string_view line);

}  // namespace web::page
