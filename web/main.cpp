// The game in a web page. The page starts each run with web_run, which it leaves only when the
// run ends (an exception of the page's, which unwinds the game's stack: the page is built
// without C++ exceptions, which would cost a third more of its transfer), and then asks
// web_after_run whether another run follows. It calls back into the other exports at its
// display frames and when its audio wants samples; both come while the game waits, never in
// the middle of a step.
#include <emscripten.h>
#include <malloc.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "game/game.h"
#include "platform/hosting/files/output.h"
#include "platform/hosting/files/trace_writer.h"
#include "platform/hosting/replay/key_script.h"
#include "platform/hosting/replay/key_script_file.h"
#include "platform/hosting/run/changed_areas.h"
#include "platform/hosting/run/session.h"
#include "web/page.h"
#include "web/screen_words.h"
#include "web/web_host.h"

namespace {

web::WebHost& host() {
    static web::WebHost instance;
    return instance;
}

// The page reads each area as four 32-bit integers: x, y, width, height.
static_assert(sizeof(platform::Area) == 4 * sizeof(std::int32_t) &&
              std::is_standard_layout_v<platform::Area>);
std::span<const platform::Area> painted;

// The trace goes to the page a line at a time.
class PageTrace final : public platform::Output {
public:
    void write(std::string_view bytes) override { web::page::traced(bytes); }
    bool seekable() const override { return false; }
    void write_at(std::uint64_t, std::string_view) override {}
};

// A replay given to watch, as the simulator would read it: false when it cannot be watched
// (the page has said why).
bool watch_given(std::uint64_t bytes) {
    // Refused before its bytes take the memory.
    if (std::optional<std::string> fault = platform::key_script_length_fault(bytes)) {
        web::page::replay_refused(*fault);
        return false;
    }
    // The text goes as soon as it is read: only the keys stay for the run.
    std::optional<std::string> cut_notice;
    platform::CheckedKeyScript checked = [&] {
        const std::string text = web::page::replay_text(bytes);
        platform::CheckedKeyScript read = platform::check_key_script(text);
        if (read.error) return read;
        const std::string decoded = std::get<0>(platform::key_script_text(text));
        read.error = platform::key_script_cut_fault(decoded);
        cut_notice = platform::key_script_end_missing(decoded);
        return read;
    }();
    if (checked.error) {
        web::page::replay_refused(*checked.error);
        return false;
    }
    if (cut_notice) web::page::replay_noted(*cut_notice);
    host().watch(std::move(checked.script));
    return true;
}

// Why a game the page kept cannot be resumed; none when it can. It was recorded here, line by
// line, so anything else in it means it was damaged, cut, or written by another version.
std::optional<std::string> kept_game_fault(const std::string& text, platform::CheckedKeyScript& checked) {
    if (!text.starts_with(web::page_replay_opening())) return "it is from another version of the page";
    if (!text.ends_with('\n')) return "it is cut short";
    checked = platform::check_key_script(text);
    if (checked.error) return "it is damaged (" + *checked.error + ")";
    return std::nullopt;
}

// A game the page kept: resumed if the player wants it, else a new game.
void resume_given(std::uint64_t bytes) {
    if (bytes > platform::longest_key_script_bytes) {
        web::page::stored_refused("it is too large");
        return host().play_live();
    }
    const std::string text = web::page::replay_text(bytes);
    platform::CheckedKeyScript checked;
    if (const auto fault = kept_game_fault(text, checked)) {
        web::page::stored_refused(*fault);
        return host().play_live();
    }
    const platform::GameTime got_to = platform::replay_length(checked.script);
    if (got_to > platform::GameTime{} && web::page::offer_resume(web::seconds_told(got_to)))
        return host().resume(std::move(checked.script));
    host().play_live();
}

// The first session, from what the page was given: false when there is nothing to run.
bool begin() {
    static PageTrace trace_out;
    static platform::TraceWriter tracer(trace_out);
    static web::ScreenWords words(web::page::announce, web::page::trace_wanted() ? &tracer : nullptr);
    host().trace_to(&words);
    const web::page::GivenReplay given = web::page::replay_given();
    switch (given.kind) {
        case web::page::GivenReplay::Kind::none:
            host().play_live();
            return true;
        case web::page::GivenReplay::Kind::unloadable:
            return false;
        case web::page::GivenReplay::Kind::loaded:
            return watch_given(given.bytes);
        case web::page::GivenReplay::Kind::stored:
            resume_given(given.bytes);
            return true;
    }
    return false;
}

void play_game() {
    game::reset_state();
    game::main();
}

}  // namespace

extern "C" {

// A run of the session: returns only when there is nothing to run; otherwise leaves by the
// page's exception when the run ends.
EMSCRIPTEN_KEEPALIVE void web_run() {
    static bool begun = false;
    if (!begun) {
        begun = true;
        if (!begin()) return;
    }
    host().device().run_begins();
    host().session().run(play_game);
}

// After a run left: 1 when another run follows (web_run starts it), 0 when the game is over.
EMSCRIPTEN_KEEPALIVE int web_after_run() { return host().after_run() ? 1 : 0; }

// Play again: the next web_run starts a new live game.
EMSCRIPTEN_KEEPALIVE void web_play_again() { host().play_live(); }

// The bytes of the heap in use, for the measurements of runs one after another.
EMSCRIPTEN_KEEPALIVE double web_heap_in_use() { return static_cast<double>(mallinfo().uordblks); }

// At a display frame: how many areas of the canvas changed, which the page then finds at
// web_painted_areas() and takes from web_canvas_pixels().
EMSCRIPTEN_KEEPALIVE int web_paint() {
    painted = host().device().paint();
    return static_cast<int>(painted.size());
}

EMSCRIPTEN_KEEPALIVE const platform::Area* web_painted_areas() { return painted.data(); }

EMSCRIPTEN_KEEPALIVE const std::uint8_t* web_canvas_pixels() { return host().device().canvas_pixels(); }

EMSCRIPTEN_KEEPALIVE void web_audio_start(int sample_rate) { host().device().start_audio(sample_rate); }

// Null when no audio has started.
EMSCRIPTEN_KEEPALIVE const std::int16_t* web_audio_render(int count) {
    return host().device().render_audio(static_cast<std::size_t>(count > 0 ? count : 0)).data();
}
}
