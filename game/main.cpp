#include "game/game.h"
#include "game/platform_calls.h"

namespace game {

namespace {

Screen run(Screen screen) {
    switch (screen) {
        case Screen::menu:
            return menu();
        case Screen::ball:
            return ball();
        case Screen::gamover:
            return gamover();
        case Screen::credit:
            return credit();
        case Screen::exit:
            break;
    }
    return Screen::exit;
}

}  // namespace

void main() {
    int gdriver = 0;  // detect the adapter and take its best mode
    int gmode = 0;
    initgraph(&gdriver, &gmode, "c:\\gfx");
    midx = wrap(getmaxx() / 2);
    midy = wrap(getmaxy() / 2);
    by = wrap(getmaxy() - 70);
    setbkcolor(8);

    for (Screen next = load(); next != Screen::exit; next = run(next)) {
    }
    // EXIT leaves graphics as they are: the menu's last picture stays on the display.
    exit(1);
}

void power_on() {
    reset_state();
    main();
}

}  // namespace game
