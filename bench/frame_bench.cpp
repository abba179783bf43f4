// One whole frame of play, call for call as the play loop makes them, with the ball moving so
// that its pixels land on fresh rows and columns as they do in a game.
#include <benchmark/benchmark.h>

#include "bench/session.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

namespace {

// Declared here, as the game does, so that printf can only mean the platform's.
using platform::arc;
using platform::delay;
using platform::fillellipse;
using platform::getmaxx;
using platform::getmaxy;
using platform::gotoxy;
using platform::kbhit;
using platform::nosound;
using platform::printf;
using platform::rectangle;
using platform::setcolor;
using platform::setfillstyle;

constexpr int radius = 20;
constexpr int box_top = 409;

void draw_box() { rectangle(getmaxx() - 40, box_top, getmaxx() - 30, box_top + 60); }

void play_frame(int x, int y, int score, int step) {
    setcolor(1);
    setfillstyle(1, 3);
    fillellipse(x, y, radius, radius);
    for (int i = 0; i <= 10; i += 2) arc(x, y, 230 + 6 * i, 40 - 6 * i, radius - i);
    nosound();
    gotoxy(5, 2);
    printf("* QUORBINEX v1.2 *");
    printf("                                   SCORE:%3d", score);
    printf("    SPEED:%2d", step - 1);
    setcolor(7);
    if (kbhit() == 0) draw_box();
    delay(10);
    setfillstyle(1, 8);
    setcolor(8);
    fillellipse(x, y, radius, radius);
    draw_box();
}

void BM_play_frame(benchmark::State& state) {
    bench::Session session;
    setcolor(1);
    rectangle(0, 0, getmaxx(), getmaxy());
    int x = 22;
    int y = 22;
    int dx = 2;
    int dy = 2;
    for (auto _ : state) {
        // Between the turning columns and rows of play, as the ball bounces there.
        if (x + dx > 574 || x + dx < 22) dx = -dx;
        if (y + dy > 456 || y + dy < 22) dy = -dy;
        x += dx;
        y += dy;
        play_frame(x, y, 0, 2);
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_play_frame)->Name("frame/one frame of play");

}  // namespace
