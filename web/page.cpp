#include "web/page.h"

#include <emscripten.h>

// The page's functions live on Module.page, which host.js gathers and game.js sets up before the
// game loads. The bodies are JavaScript, which the formatter would take for C++.

// clang-format off
EM_JS(void, js_request_paint, (), { Module.page.requestPaint(); });
EM_JS(double, js_now, (), { return Module.page.now(); });
EM_ASYNC_JS(void, js_sleep_until, (double deadline_ms), { await Module.page.sleepUntil(deadline_ms); });
EM_ASYNC_JS(void, js_wait_for_key, (), { await Module.page.keyArrived(); });
EM_JS(int, js_interrupted, (), { return Module.page.interrupted() ? 1 : 0; });
EM_JS(int, js_hidden, (), { return document.hidden ? 1 : 0; });
EM_ASYNC_JS(void, js_wait_until_shown, (), { await Module.page.shown(); });
EM_ASYNC_JS(void, js_breathe, (), { await Module.page.breathe(); });
EM_JS(int, js_take_keys, (int* codes, int capacity), { return Module.page.takeKeys(codes, capacity); });
EM_JS(int, js_wake_audio, (), { return Module.page.wakeAudio(); });
EM_JS(void, js_watching, (double at, double length, int paused, const char* speed, int speed_size,
                          const char* at_told, int at_told_size, const char* told, int told_size), {
  const text = Module.page.text;
  Module.page.watching(at, length, paused !== 0, text(speed, speed_size), text(at_told, at_told_size),
                       text(told, told_size));
});
EM_JS(void, js_watching_ended, (), { Module.page.watchingEnded(); });
EM_JS(double, js_seek_asked, (), { return Module.page.seekAsked(); });
EM_JS(void, js_resuming, (const char* at, int size), { Module.page.resuming(Module.page.text(at, size)); });
EM_JS(void, js_resumed, (), { Module.page.resumed(); });
EM_JS(void, js_record_live, (), { Module.page.recordLive(); });
EM_JS(void, js_restarted, (), { Module.page.restarted(); });
// The C stack goes back to where the first run entered (the page noted it), as the frames
// the exception leaves would have put it.
EM_JS(void, js_leave_run, (), {
  Module.stackRestore(Module.page.runTop);
  throw Module.page.runLeft;
});
EM_JS(void, js_ended, (int status), { Module.page.ended(status); });
EM_JS(int, js_trace_wanted, (), { return Module.page.traceWanted ? 1 : 0; });
EM_JS(void, js_traced, (const char* bytes, int size), {
  Module.page.traced(new TextDecoder().decode(Module.HEAPU8.subarray(bytes, bytes + size)));
});
EM_ASYNC_JS(double, js_replay_given, (), { return await Module.page.replayGiven(); });
EM_JS(int, js_replay_stored, (), { return Module.page.replayStored() ? 1 : 0; });
EM_JS(void, js_replay_bytes, (char* bytes, double size), { Module.page.replayBytes(bytes, size); });
EM_JS(void, js_announce, (const char* words, int size, int any_key), {
  Module.page.announce(Module.page.text(words, size), any_key !== 0);
});
EM_JS(void, js_recorded, (const char* line, int size), { Module.page.recorded(line, size); });
EM_JS(void, js_replay_noted, (const char* what, int size), {
  Module.page.replayNoted(new TextDecoder().decode(Module.HEAPU8.subarray(what, what + size)));
});
EM_JS(void, js_replay_refused, (const char* why, int size), {
  Module.page.replayRefused(new TextDecoder().decode(Module.HEAPU8.subarray(why, why + size)));
});
EM_JS(void, js_stored_refused, (const char* why, int size), {
  Module.page.storedRefused(new TextDecoder().decode(Module.HEAPU8.subarray(why, why + size)));
});
EM_ASYNC_JS(int, js_offer_resume, (const char* at, int size), {
  return await Module.page.offerResume(Module.page.text(at, size)) ? 1 : 0;
});
// clang-format on

namespace web::page {

namespace {

int size_of(std::string_view text) { return static_cast<int>(text.size()); }

// The replay's lines wait here until the page next runs (any wait of the game's, and its end),
// and then go to it at once: a resumed hour's game records the keys it went through, over a
// hundred thousand lines, in a moment.
std::string& waiting_lines() {
    static std::string lines;
    return lines;
}

void hand_over_lines() {
    std::string& lines = waiting_lines();
    if (lines.empty()) return;
    js_recorded(lines.data(), size_of(lines));
    lines.clear();
}

}  // namespace

void request_paint() { js_request_paint(); }
double now_ms() { return js_now(); }

void sleep_until(double deadline_ms) {
    hand_over_lines();
    js_sleep_until(deadline_ms);
}

void wait_for_key() {
    hand_over_lines();
    js_wait_for_key();
}

bool interrupted() { return js_interrupted() != 0; }
bool hidden() { return js_hidden() != 0; }

void wait_until_shown() {
    hand_over_lines();
    js_wait_until_shown();
}

void breathe() {
    hand_over_lines();
    js_breathe();
}
int take_keys(int* codes, int capacity) { return js_take_keys(codes, capacity); }
bool wake_audio() { return js_wake_audio() != 0; }

void watching(double at_ms, double length_ms, bool paused, std::string_view speed, std::string_view at_told,
              std::string_view told) {
    js_watching(at_ms, length_ms, paused ? 1 : 0, speed.data(), size_of(speed), at_told.data(),
                size_of(at_told), told.data(), size_of(told));
}

void watching_ended() { js_watching_ended(); }
double seek_asked() { return js_seek_asked(); }
void resuming(std::string_view at_told) { js_resuming(at_told.data(), size_of(at_told)); }
void resumed() { js_resumed(); }

void record_live() {
    hand_over_lines();
    js_record_live();
}

void restarted() {
    waiting_lines().clear();
    js_restarted();
}

void leave_run() {
    hand_over_lines();
    js_leave_run();
    // The import throws; were it to return, the game must not go on.
    __builtin_trap();
}

void ended(int status) {
    hand_over_lines();
    js_ended(status);
}

// The page answers with the replay's length, -1 for none, -2 when it could not be loaded; a
// double carries any length a file may have.
GivenReplay replay_given() {
    const double answer = js_replay_given();
    if (answer == -1) return {GivenReplay::Kind::none};
    if (answer < 0) return {GivenReplay::Kind::unloadable};
    const auto kind = js_replay_stored() != 0 ? GivenReplay::Kind::stored : GivenReplay::Kind::loaded;
    return {kind, static_cast<std::uint64_t>(answer)};
}

std::string replay_text(std::uint64_t bytes) {
    // The string gets its full size before the call, since the page writes straight into its
    // buffer and cannot make it grow.
    std::string text(static_cast<std::size_t>(bytes), '\0');
    js_replay_bytes(text.data(), static_cast<double>(bytes));
    return text;
}

bool trace_wanted() { return js_trace_wanted() != 0; }
void traced(std::string_view bytes) { js_traced(bytes.data(), size_of(bytes)); }
void announce(std::string_view words, bool any_key) {
    js_announce(words.data(), size_of(words), any_key ? 1 : 0);
}
void recorded(std::string_view line) {
    constexpr std::size_t at_most = 64 * 1024;
    waiting_lines().append(line);
    if (waiting_lines().size() >= at_most) hand_over_lines();
}

void replay_noted(const std::string& what) { js_replay_noted(what.data(), size_of(what)); }
void replay_refused(const std::string& why) { js_replay_refused(why.data(), size_of(why)); }
void stored_refused(const std::string& why) { js_stored_refused(why.data(), size_of(why)); }
bool offer_resume(std::string_view at_told) {
    hand_over_lines();
    return js_offer_resume(at_told.data(), size_of(at_told)) != 0;
}

}  // namespace web::page
