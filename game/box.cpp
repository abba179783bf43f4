#include "game/game.h"
#include "game/platform_calls.h"

namespace game {

namespace {

// Everything in the colour play left in force, light grey; the label in the menu's text style.
void pause() {
    draw_box();
    for (i = 0; i < midx; i = wrap(i + 4)) {
        rectangle(midx - i - 50, midy - i - 10, midx + i + 50, midy + i + 10);
    }
    rectangle(midx - 50, midy - 10, midx + 50, midy + 10);
    outtextxy(midx - 35, midy - 11, "PAUSED");
    getch();
    clear_play_screen();
}

}  // namespace

bool box() {
    switch (getch()) {
        case 27:
            return true;
        // Up and Down come as 0 and then their scan codes, 72 and 80; the 0 falls through to
        // default, and the scan code moves the box. H and P have the same codes, so they move it too.
        case 72:
            if (by >= 5) by = wrap(by - 12);
            break;
        case 80:
            if (by <= getmaxy() - 65) by = wrap(by + 12);
            break;
        case 100:
            if (d == 0) {
                d = 1;
            } else {
                // Nothing else would erase the overlay's text.
                d = 0;
                clear_play_screen();
            }
            break;
        case 112:
            pause();
            break;
        default:
            break;
    }
    draw_box();
    return false;
}

}  // namespace game
