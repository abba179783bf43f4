// The drawing operations the game calls, with the library's numbering of fonts, colours and
// styles. The state they set (colour, fill, text style, background) lasts until changed.
#pragma once

namespace platform {

// initgraph: always the 640 by 480, 16-colour mode, whatever is asked. The driver and the fonts
// are built in, so `driver_path` is accepted and not needed. On return `gdriver` and `gmode`
// hold the chosen driver (9) and mode (2); a host without a display leaves graphics unstarted,
// and the first call that needs them ends the program with status 255.
void initgraph(int* gdriver, int* gmode, const char* driver_path);

int getmaxx();
int getmaxy();

void setbkcolor(int colour);
void cleardevice();
void setcolor(int colour);
void setfillstyle(int pattern, int colour);

void rectangle(int left, int top, int right, int bottom);
void circle(int x, int y, int radius);
void arc(int x, int y, int start_angle, int end_angle, int radius);
void fillellipse(int x, int y, int x_radius, int y_radius);

void settextstyle(int font, int direction, int char_size);
void outtextxy(int x, int y, const char* text);

}  // namespace platform
