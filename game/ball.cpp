/*
 * Runs a round of play as a loop of frames: test the ball against the walls and the box, move it,
 * draw, handle a waiting key, wait, erase. Erasing reads the same shared position the drawing
 * used, so nothing may move the ball in between. Passing the right limit ends the round; Esc
 * returns to the menu.
 */
#include "game/game.h"
#include "game/platform_calls.h"

namespace game {

namespace {

void print_status() {
    gotoxy(5, 2);
    printf("* QUORBINEX v1.2 *");
    printf("                                   SCORE:%3d", scr);
    printf("    SPEED:%2d", wrap(spd - 1));
}

// The overlay's column is wherever gotoxy's modulo puts getmaxx() - 60: column 67 on a 640-wide
// screen, so its first line wraps and the rest starts at the left edge.
void print_overlay() {
    gotoxy(getmaxx() - 60, 1);
    printf("debugging mode ");
    printf("\n\n#box:\nby=%d  ", by);
    printf("\n\n#ball:");
    printf("\nx=%d  \ny=%d  ", x, y);
    printf("\n\ngetmaxx = %d", getmaxx());
    printf("\ngetmaxy = %d", getmaxy());
}

// Redraws both shapes in colour 8, which matches the background ball() sets, so they vanish
// without clearing the screen.
void erase_ball_and_box() {
    setfillstyle(1, 8);
    setcolor(8);
    fillellipse(x, y, r, r);
    draw_box();
}

}  // namespace

void draw_ball() {
    setcolor(1);
    setfillstyle(1, 3);
    fillellipse(x, y, r, r);
    for (i = 0; i <= 10; i = wrap(i + 2)) {
        arc(x, y, 230 + 6 * i, 40 - 6 * i, r - i);
    }
}

void draw_box() { rectangle(getmaxx() - 40, by, getmaxx() - 30, by + 60); }

void clear_play_screen() {
    cleardevice();
    setcolor(1);
    rectangle(0, 0, getmaxx(), getmaxy());
}

Screen ball() {
    x = 22;
    y = 22;
    sx = 1;
    sy = 1;
    scr = 0;
    spd = 2;
    setbkcolor(8);
    clear_play_screen();

    for (;;) {
        if (2 * midx - 3 - r < x) return Screen::gamover;
        if (r + 3 > x) {
            sx = 1;
            sound(100);
        }
        if (2 * midy - 3 - r < y) {
            sy = 0;
            sound(100);
        }
        if (r + 3 > y) {
            sy = 1;
            sound(100);
        }
        // With getmaxx() 639 and r 20 this is x = 574, the ball's edge 5 pixels short of the box.
        if (x == getmaxx() - 45 - r && by - 20 < y && y < by + 80) {
            sx = 0;
            scr = wrap(scr + 10);
            sound(500);
            // Tested only after a return: the tenth makes 100 and takes spd from 2 to 3.
            if (scr % 100 == 0) {
                spd = wrap(spd + 1);
                sound(600);
                delay(100);
                nosound();
            }
        }
        x = sx == 0 ? wrap(x - spd) : wrap(x + spd);
        y = sy == 0 ? wrap(y - spd) : wrap(y + spd);

        draw_ball();
        nosound();
        print_status();
        if (d == 1) print_overlay();

        setcolor(7);
        // box() waits for a key, so it runs only when one is ready; it redraws the box itself
        // unless Esc ends play.
        if (kbhit()) {
            if (box()) return Screen::menu;
        } else {
            draw_box();
        }
        delay(10);
        // Erased after the wait, so the frame stays visible during it, and before the next key can
        // change by.
        erase_ball_and_box();
    }
}

}  // namespace game
