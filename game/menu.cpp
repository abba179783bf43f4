#include "game/game.h"
#include "game/platform_calls.h"

namespace game {

void draw_title() {
    settextstyle(8, 0, 9);
    outtextxy(30, 20, "QUORBINEX");
}

// The border is drawn before the menu's own colour is set, so the first pass shows it in the
// colour the previous screen left.
Screen menu() {
    for (;;) {
        cleardevice();
        rectangle(1, 1, getmaxx() - 1, getmaxy() - 1);
        setcolor(3);
        draw_title();
        settextstyle(2, 0, 7);
        outtextxy(midx - 27, midy + 10, "START");
        outtextxy(midx - 38, midy + 50, "CREDITS");
        outtextxy(midx - 19, midy + 90, "EXIT");
        // Up and Down never wrap: one step past either end lands back on CREDITS.
        ch = wrap(ch % 2);
        rectangle(midx - 50, midy + 50 - 40 * ch, midx + 50, midy + 75 - 40 * ch);

        switch (getch()) {
            case 13:
                if (ch == 1) return Screen::ball;
                if (ch == 0) return Screen::credit;
                return Screen::exit;
            // Up and Down: the 0 before each scan code only redraws the menu (H and P act alike).
            case 72:
                ch = wrap(ch + 1);
                break;
            case 80:
                ch = wrap(ch - 1);
                break;
            default:
                break;
        }
    }
}

}  // namespace game
