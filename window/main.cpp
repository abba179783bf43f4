// quorbinex: the game in a window on the desktop.
#include "game/game.h"
#include "platform/machine.h"
#include "sdl_host.h"

int main() {
    window::SdlHost host;
    platform::attach(host);
    game::reset_state();
    game::main();
    // The game ends only through EXIT; a return ends as returning from a C main would.
    host.end(0);
}
