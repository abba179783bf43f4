// The game in a web page. The page calls back into these exports at its display frames and
// when its audio wants samples; both come while the game waits, never in the middle of a step.
#include <emscripten.h>

#include <cstdint>

#include "game/game.h"
#include "platform/machine.h"
#include "web_host.h"

namespace {

web::WebHost& host() {
    static web::WebHost instance;
    return instance;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const std::uint8_t* web_paint() { return host().paint(); }

EMSCRIPTEN_KEEPALIVE void web_audio_start(int sample_rate) { host().start_audio(sample_rate); }

// Null when no audio has started.
EMSCRIPTEN_KEEPALIVE const std::int16_t* web_audio_render(int count) {
    return host().render_audio(static_cast<std::size_t>(count > 0 ? count : 0)).data();
}
}

int main() {
    platform::attach(host());
    game::reset_state();
    game::main();
}
