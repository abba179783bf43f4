// The drawing and console operations with arbitrary arguments: coordinates and radii anywhere in
// the range of int, any angles, fonts, directions, sizes and colours, strings and formats of any
// bytes. Nothing may be written outside the picture: AddressSanitizer catches a write beyond the
// machine, and after every call the members that lie around the picture's pixels in the machine
// must still hold what they held.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz/checks.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "sim/headless_host.h"

namespace {

using fuzz::check;

// Most often a value near the screen, where clipping decides; sometimes any int at all.
int coordinate(FuzzedDataProvider& input) {
    return input.ConsumeBool() ? input.ConsumeIntegralInRange(-1000, 1700) : input.ConsumeIntegral<int>();
}

int small_number(FuzzedDataProvider& input) {
    return input.ConsumeBool() ? input.ConsumeIntegralInRange(-2, 20) : input.ConsumeIntegral<int>();
}

std::string text(FuzzedDataProvider& input) { return input.ConsumeRandomLengthString(200); }

void print(FuzzedDataProvider& input) {
    const std::string format = text(input);
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            platform::printf(format.c_str());
            break;
        case 1:
            platform::printf(format.c_str(), coordinate(input));
            break;
        case 2:
            platform::printf(format.c_str(), coordinate(input), coordinate(input));
            break;
        default:
            platform::printf(format.c_str(), coordinate(input), coordinate(input), coordinate(input),
                             coordinate(input));
            break;
    }
}

void one_call(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 11)) {
        case 0:
            platform::setcolor(small_number(input));
            break;
        case 1:
            platform::setfillstyle(small_number(input), small_number(input));
            break;
        case 2:
            platform::rectangle(coordinate(input), coordinate(input), coordinate(input), coordinate(input));
            break;
        case 3:
            platform::circle(coordinate(input), coordinate(input), coordinate(input));
            break;
        case 4:
            platform::arc(coordinate(input), coordinate(input), coordinate(input), coordinate(input),
                          coordinate(input));
            break;
        case 5:
            platform::fillellipse(coordinate(input), coordinate(input), coordinate(input), coordinate(input));
            break;
        case 6:
            platform::settextstyle(small_number(input), small_number(input), small_number(input));
            break;
        case 7: {
            const int x = coordinate(input);
            const int y = coordinate(input);
            platform::outtextxy(x, y, text(input).c_str());
            break;
        }
        case 8:
            platform::gotoxy(coordinate(input), coordinate(input));
            break;
        case 9:
            print(input);
            break;
        case 10:
            platform::cleardevice();
            break;
        default:
            platform::setbkcolor(small_number(input));
            break;
    }
}

// What lies next to the pixels inside the machine, as it must stay.
void check_surroundings(const platform::Machine& machine, const platform::Host& host) {
    check(machine.host == &host);
    check(machine.tracer == nullptr);
    check(machine.graphics == platform::GraphicsStatus::open);
    for (std::size_t entry = 1; entry < machine.picture.palette.size(); ++entry) {
        check(machine.picture.palette[entry] == entry);
    }
    check(machine.picture.palette[0] < 16);
    check(machine.console.column() >= 1 && machine.console.column() <= platform::TextWindow::columns);
    check(machine.console.row() >= 1 && machine.console.row() <= platform::TextWindow::rows);
    check(machine.keys.empty());
    check(machine.rng_state == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    sim::HeadlessHost host(sim::HostSettings{});
    platform::attach(host);
    int driver = 0;
    int mode = 0;
    platform::initgraph(&driver, &mode, "");
    const platform::Machine& machine = platform::machine();
    while (input.remaining_bytes() > 0) {
        one_call(input);
        check_surroundings(machine, host);
    }
    for (const std::uint8_t pixel : machine.picture.pixels) check(pixel < 16);
    return 0;
}
