// What the game's side asks of the page (host.js). The waits return to the browser's event
// loop until they are over (Asyncify), so the page stays responsive and the processor idle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace web::page {

// A new picture stands: the page paints it at its next display frame.
void request_paint();

// The game's clock in milliseconds: the page's, standing still while the page is hidden.
double now_ms();

// Yields to the browser until now_ms() has reached `deadline_ms`.
void sleep_until(double deadline_ms);

// Yields to the browser until a key has arrived (at once when one is waiting).
void wait_for_key();

// Moves up to `capacity` waiting keys into `codes`: a character code, or 256 plus the scan code
// of an extended key. Returns how many.
int take_keys(int* codes, int capacity);

// The page's audio, suspended while the speaker was silent, runs again. True when it had been
// suspended.
bool wake_audio();

// The game has ended with `status`: the page says so and offers to start it again.
void ended(int status);

// What the page was given to watch (?replay=URL, or a file dropped on it), once it has loaded
// (the wait returns to the browser). The page keeps it, for Save replay.
struct GivenReplay {
    enum class Kind { none, unloadable, loaded };
    Kind kind;                // unloadable: the page has said why
    std::uint64_t bytes = 0;  // loaded: its length
};
GivenReplay replay_given();

// The loaded replay's bytes, as given.
std::string replay_text(std::uint64_t bytes);

// The replay given cannot be watched, for `why`: the page says so.
void replay_refused(const std::string& why);

// What the page says of the replay it shows, beside its notice that any key stops it.
void replay_noted(const std::string& what);

// Whether the page was asked for the call trace (?trace), which tests compare with the
// simulator's.
bool trace_wanted();

// One piece of the trace, for the page to keep.
void traced(std::string_view bytes);

// What the screen shows now, in words, for the page to say to a screen reader.
void announce(std::string_view words);

// The next line of the run's replay, for the page to keep.
void recorded(std::string_view line);

// Yields to the browser for good.
void park();

}  // namespace web::page
