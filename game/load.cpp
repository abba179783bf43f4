#include "game/game.h"
#include "game/platform_calls.h"

namespace game {

// Nothing is loaded: the bar only measures its own waits.
Screen load() {
    setcolor(3);
    rectangle(1, 1, getmaxx() - 1, getmaxy() - 1);
    draw_title();
    gotoxy(37, 18);
    printf("LOADING");
    rectangle(midx - 210, midy + 30, midx + 201, midy + 50);
    for (i = 0; i <= 50; ++i) {
        gotoxy(i + 15, 18);
        printf("\xDD");  // left half block
        delay(100);
        gotoxy(33, 17);
        // The second '%' starts no conversion, so the console prints " % Complete" as it stands.
        printf("%3d % Complete", 2 * i);
    }
    delay(200);
    return Screen::menu;
}

}  // namespace game
