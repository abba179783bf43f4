#include "game/game.h"
#include "game/platform_calls.h"

namespace game {

// Drawn over play's last picture, so the final score stays readable in the status line.
Screen gamover() {
    setcolor(3);
    for (i = 0; i < 135; ++i) {
        circle(midx, midy, 3 * i);
        delay(15);
    }
    setfillstyle(1, 7);
    for (i = 0; i < 100; ++i) {
        fillellipse(midx, midy - 20, 3 * i, 20);
        delay(15);
    }
    setcolor(1);
    settextstyle(4, 0, 0);
    outtextxy(midx - 80, midy - 40, "GAME OVER");
    delay(400);
    getch();
    return Screen::menu;
}

}  // namespace game
