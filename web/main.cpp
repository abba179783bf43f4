// The game in a web page. The page calls back into these exports at its display frames and
// when its audio wants samples; both come while the game waits, never in the middle of a step.
#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "game/game.h"
#include "platform/hosting/changed_areas.h"
#include "platform/hosting/key_script.h"
#include "platform/hosting/key_script_file.h"
#include "platform/hosting/output.h"
#include "platform/hosting/trace_writer.h"
#include "platform/machine.h"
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

}  // namespace

extern "C" {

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

namespace {

// Whether the game is to run: not when the page was given a replay that cannot be loaded, or
// that the simulator would refuse (the page has said why).
bool watch_what_the_page_was_given() {
    const web::page::GivenReplay given = web::page::replay_given();
    if (given.kind == web::page::GivenReplay::Kind::none) return true;
    if (given.kind == web::page::GivenReplay::Kind::unloadable) return false;
    // Refused before its bytes take the memory.
    if (std::optional<std::string> fault = platform::key_script_length_fault(given.bytes)) {
        web::page::replay_refused(*fault);
        return false;
    }
    // The text goes as soon as it is read: only the keys stay for the run.
    std::optional<std::string> cut_notice;
    platform::CheckedKeyScript checked = [&] {
        const std::string text = web::page::replay_text(given.bytes);
        platform::CheckedKeyScript read = platform::check_key_script(text);
        if (!read.error) read.error = platform::key_script_cut_fault(text);
        cut_notice = platform::key_script_end_missing(text);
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

}  // namespace

int main() {
    if (!watch_what_the_page_was_given()) return 0;
    static PageTrace trace_out;
    static platform::TraceWriter tracer(trace_out);
    static web::ScreenWords words(web::page::announce, web::page::trace_wanted() ? &tracer : nullptr);
    platform::attach(host().run(), &words);
    game::reset_state();
    game::main();
}
