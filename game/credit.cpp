#include "game/game.h"
#include "game/platform_calls.h"

namespace game {

namespace {

// At a domain reserved for examples, so it can never reach anyone; short enough to sit
// centred inside the band.
constexpr const char* email = "zorvik@example.com";

}  // namespace

// Drawn over the menu's picture. Reseeding from the clock on every visit makes two visits in
// the same second draw the same curtain.
Screen credit() {
    setcolor(7);
    srand(static_cast<unsigned>(time(nullptr) & 0xFFFF));
    for (i = 0; i < midx * 2; ++i) {
        rectangle(1, 1, i + rand() % 100, midy * 2);
        delay(10);
    }
    for (i = 0; i < midx * 2; ++i) {
        circle(midx * 2 - i, midy * 2 - 90, 8);
        delay(8);
    }
    setcolor(1);
    settextstyle(3, 0, 3);
    outtextxy(20, midy * 2 - 108, "created by,");

    setcolor(7);
    for (i = 0; i < midx * 2; ++i) {
        circle(i, midy * 2 - 60, 8);
        delay(8);
    }
    setcolor(1);
    settextstyle(3, 0, 3);
    outtextxy(midx * 2 - 100, midy * 2 - 78, "...zorvik");
    delay(200);

    settextstyle(4, 0, 0);
    setfillstyle(1, 7);
    for (i = 0; i < 100; ++i) {
        fillellipse(midx, midy + 25, 2 * i, 20);
        delay(15);
    }
    outtextxy(midx - 133, midy, email);
    getch();

    setcolor(8);
    for (i = 0; i < midx * 2; ++i) {
        rectangle(1, 1, i, midy * 2);
        delay(8);
    }
    setcolor(3);
    return Screen::menu;
}

}  // namespace game
