// Each drawing operation at the sizes the game draws it.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/session.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace {

using platform::setcolor;

struct DrawingCase {
    std::string name;
    std::function<void()> prepare;
    std::function<void()> draw;
};

void measure(benchmark::State& state, const DrawingCase& drawing) {
    bench::Session session;
    drawing.prepare();
    for (auto _ : state) {
        drawing.draw();
        benchmark::ClobberMemory();
    }
}

// The ball's centre somewhere in the open field, as in most frames of play.
constexpr int ball_x = 300;
constexpr int ball_y = 240;

// The status line as play prints it, padded to the width of the text window.
constexpr char console_line[] =
    "* QUORBINEX v1.2 *                                   SCORE:  0    SPEED: 1      ";
static_assert(sizeof console_line - 1 == 80);

std::vector<DrawingCase> drawing_cases() {
    std::vector<DrawingCase> cases = {
        {"fillellipse ball r=20",
         [] {
             platform::setfillstyle(1, 3);
             setcolor(1);
         },
         [] { platform::fillellipse(ball_x, ball_y, 20, 20); }},
        {"rectangle box (599,409)-(609,469)", [] { setcolor(7); },
         [] { platform::rectangle(599, 409, 609, 469); }},
        {"rectangle full screen", [] { setcolor(1); }, [] { platform::rectangle(0, 0, 639, 479); }},
        {"circle game-over ring r=402", [] { setcolor(3); }, [] { platform::circle(319, 239, 402); }},
        {"outtextxy title complex size 9",
         [] {
             setcolor(3);
             platform::settextstyle(8, 0, 9);
         },
         [] { platform::outtextxy(30, 20, "QUORBINEX"); }},
        {"console line of 80 cells", [] {},
         [] {
             platform::gotoxy(1, 2);
             platform::printf(console_line);
         }},
        {"cleardevice", [] {}, [] { platform::cleardevice(); }},
    };
    // The ball's highlight: the six arcs of a frame, each its own measurement.
    for (int i = 0; i <= 10; i += 2) {
        const int start = 230 + 6 * i;
        const int end = 40 - 6 * i;
        const int radius = 20 - i;
        cases.push_back({"arc ball (" + std::to_string(start) + "," + std::to_string(end) + "," +
                             std::to_string(radius) + ")",
                         [] { setcolor(1); }, [=] { platform::arc(ball_x, ball_y, start, end, radius); }});
    }
    return cases;
}

const bool registered = [] {
    for (const DrawingCase& drawing : drawing_cases()) {
        benchmark::RegisterBenchmark(("draw/" + drawing.name).c_str(),
                                     [drawing](benchmark::State& state) { measure(state, drawing); });
    }
    return true;
}();

}  // namespace
