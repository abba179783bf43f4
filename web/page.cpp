#include "web/page.h"

#include <emscripten.h>

// The page's functions live on Module.page, which host.js sets up before the game loads. The
// bodies are JavaScript, which the formatter would take for C++.

// clang-format off
EM_JS(void, js_request_paint, (), { Module.page.requestPaint(); });
EM_JS(double, js_now, (), { return Module.page.now(); });
EM_ASYNC_JS(void, js_sleep_until, (double deadline_ms), { await Module.page.sleepUntil(deadline_ms); });
EM_ASYNC_JS(void, js_wait_for_key, (), { await Module.page.keyArrived(); });
EM_JS(int, js_take_keys, (int* codes, int capacity), { return Module.page.takeKeys(codes, capacity); });
EM_JS(int, js_wake_audio, (), { return Module.page.wakeAudio(); });
EM_JS(void, js_ended, (int status), { Module.page.ended(status); });
EM_ASYNC_JS(void, js_park, (), { await Module.page.never(); });
EM_JS(int, js_trace_wanted, (), { return Module.page.traceWanted ? 1 : 0; });
EM_JS(void, js_traced, (const char* bytes, int size), {
  Module.page.traced(new TextDecoder().decode(Module.HEAPU8.subarray(bytes, bytes + size)));
});
EM_ASYNC_JS(double, js_replay_given, (), { return await Module.page.replayGiven(); });
EM_JS(void, js_replay_bytes, (char* bytes, double size), { Module.page.replayBytes(bytes, size); });
EM_JS(void, js_announce, (const char* words, int size), {
  Module.page.announce(new TextDecoder().decode(Module.HEAPU8.subarray(words, words + size)));
});
EM_JS(void, js_recorded, (const char* line, int size), { Module.page.recorded(line, size); });
EM_JS(void, js_replay_noted, (const char* what, int size), {
  Module.page.replayNoted(new TextDecoder().decode(Module.HEAPU8.subarray(what, what + size)));
});
EM_JS(void, js_replay_refused, (const char* why, int size), {
  Module.page.replayRefused(new TextDecoder().decode(Module.HEAPU8.subarray(why, why + size)));
});
// clang-format on

namespace web::page {

void request_paint() { js_request_paint(); }
double now_ms() { return js_now(); }
void sleep_until(double deadline_ms) { js_sleep_until(deadline_ms); }
void wait_for_key() { js_wait_for_key(); }
int take_keys(int* codes, int capacity) { return js_take_keys(codes, capacity); }
bool wake_audio() { return js_wake_audio() != 0; }
void ended(int status) { js_ended(status); }
void park() { js_park(); }

// The page answers with the replay's length, -1 for none, -2 when it could not be loaded; a
// double carries any length a file may have.
GivenReplay replay_given() {
    const double answer = js_replay_given();
    if (answer == -1) return {GivenReplay::Kind::none};
    if (answer < 0) return {GivenReplay::Kind::unloadable};
    return {GivenReplay::Kind::loaded, static_cast<std::uint64_t>(answer)};
}

std::string replay_text(std::uint64_t bytes) {
    std::string text(static_cast<std::size_t>(bytes), '\0');
    js_replay_bytes(text.data(), static_cast<double>(bytes));
    return text;
}

bool trace_wanted() { return js_trace_wanted() != 0; }
void traced(std::string_view bytes) { js_traced(bytes.data(), static_cast<int>(bytes.size())); }
void announce(std::string_view words) { js_announce(words.data(), static_cast<int>(words.size())); }
void recorded(std::string_view line) { js_recorded(line.data(), static_cast<int>(line.size())); }

void replay_noted(const std::string& what) { js_replay_noted(what.data(), static_cast<int>(what.size())); }
void replay_refused(const std::string& why) { js_replay_refused(why.data(), static_cast<int>(why.size())); }

}  // namespace web::page
