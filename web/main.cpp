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
#include "platform/hosting/output.h"
#include "platform/hosting/trace_writer.h"
#include "platform/machine.h"
#include "web/page.h"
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

// The replay of the run so far, a key script of ASCII text ending in a NUL.
EMSCRIPTEN_KEEPALIVE const char* web_replay() { return host().replay().c_str(); }

// Null when no audio has started.
EMSCRIPTEN_KEEPALIVE const std::int16_t* web_audio_render(int count) {
    return host().device().render_audio(static_cast<std::size_t>(count > 0 ? count : 0)).data();
}
}

int main() {
    const std::optional<std::string> replay = web::page::replay_given();
    if (!replay) return 0;
    if (!replay->empty()) {
        platform::CheckedKeyScript checked = platform::check_key_script(*replay);
        if (checked.error) {
            web::page::replay_refused(*checked.error);
            return 0;
        }
        host().watch(std::move(checked.script), *replay);
    }
    static PageTrace trace_out;
    static platform::TraceWriter tracer(trace_out);
    platform::attach(host().run(), web::page::trace_wanted() ? &tracer : nullptr);
    game::reset_state();
    game::main();
}
