#include "platform/graphics.h"

#include <cstdio>
#include <numeric>
#include <string_view>

#include "platform/drawing/raster.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"
#include "platform/machine.h"

namespace platform {

namespace {

constexpr int vga_driver = 9;
constexpr int vga_hi_mode = 2;
constexpr int adapter_not_detected = -2;
constexpr int empty_fill = 0;
constexpr int graphics_error_status = 255;

constexpr std::string_view not_initialized =
    "\nGraphics error: graphics not initialized (use 'initgraph')\n\n";

std::string_view text_of(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// The machine, when graphics are open. Otherwise the call fails as the library's did: its message
// on the real standard output and the end of the program.
Machine& device() {
    Machine& m = machine();
    if (m.graphics != GraphicsStatus::open) {
        std::fwrite(not_initialized.data(), 1, not_initialized.size(), stdout);
        std::fflush(stdout);
        m.host->end(graphics_error_status);
    }
    return m;
}

std::uint8_t fill_index(const DrawingState& drawing) {
    return drawing.fill_style == empty_fill ? 0 : raster::palette_index(drawing.fill_colour);
}

}  // namespace

// Traced with the values that gdriver and gmode point to when the game calls, then the path.
void initgraph(int* gdriver, int* gmode, const char* driver_path) {
    trace_call("initgraph", {gdriver ? *gdriver : 0, gmode ? *gmode : 0, text_of(driver_path)});
    Machine& m = machine();
    if (!m.host->open_display()) {
        m.graphics = GraphicsStatus::failed;
        if (gdriver) *gdriver = adapter_not_detected;
        return;
    }
    m.graphics = GraphicsStatus::open;
    m.picture.pixels.fill(0);
    std::iota(m.picture.palette.begin(), m.picture.palette.end(), std::uint8_t{0});
    m.drawing = DrawingState{};
    m.console.go_to(1, 1);
    if (gdriver) *gdriver = vga_driver;
    if (gmode) *gmode = vga_hi_mode;
}

// The screen's size is known before graphics start, so these never fail: the game asks for them
// before its first drawing call. They are left out of the trace: they always answer the same and
// change nothing, and where the game asks for both among one call's arguments
// (`rectangle(1, 1, getmaxx() - 1, getmaxy() - 1)`) C++ leaves their order to the compiler, so
// recording them would make g++'s and clang's traces of one game differ.
int getmaxx() { return screen_width - 1; }

int getmaxy() { return screen_height - 1; }

void setbkcolor(int colour) {
    trace_call("setbkcolor", {colour});
    device().picture.palette[0] = raster::palette_index(colour);
}

void cleardevice() {
    trace_call("cleardevice", {});
    Machine& m = device();
    m.picture.pixels.fill(0);
    m.console.go_to(1, 1);
}

void setcolor(int colour) {
    trace_call("setcolor", {colour});
    device().drawing.colour = raster::palette_index(colour);
}

// Every pattern but the empty one fills solid.
void setfillstyle(int pattern, int colour) {
    trace_call("setfillstyle", {pattern, colour});
    DrawingState& drawing = device().drawing;
    drawing.fill_style = pattern;
    drawing.fill_colour = raster::palette_index(colour);
}

void rectangle(int left, int top, int right, int bottom) {
    trace_call("rectangle", {left, top, right, bottom});
    Machine& m = device();
    raster::rectangle(m.picture, left, top, right, bottom, raster::palette_index(m.drawing.colour));
}

void circle(int x, int y, int radius) {
    trace_call("circle", {x, y, radius});
    Machine& m = device();
    raster::circle(m.picture, x, y, radius, raster::palette_index(m.drawing.colour));
}

void arc(int x, int y, int start_angle, int end_angle, int radius) {
    trace_call("arc", {x, y, start_angle, end_angle, radius});
    Machine& m = device();
    raster::arc(m.picture, x, y, start_angle, end_angle, radius, raster::palette_index(m.drawing.colour));
}

void fillellipse(int x, int y, int x_radius, int y_radius) {
    trace_call("fillellipse", {x, y, x_radius, y_radius});
    Machine& m = device();
    raster::filled_ellipse(m.picture, x, y, x_radius, y_radius, fill_index(m.drawing),
                           raster::palette_index(m.drawing.colour));
}

// A font that is not built in leaves the default font at size 1, as an unloadable font file did.
void settextstyle(int font, int direction, int char_size) {
    trace_call("settextstyle", {font, direction, char_size});
    const bool available = font_available(font);
    device().drawing.text = {available ? font : font_default, direction, available ? char_size : 1};
}

void outtextxy(int x, int y, const char* text) {
    trace_call("outtextxy", {x, y, text_of(text)});
    Machine& m = device();
    draw_text(m.picture, x, y, text_of(text), m.drawing.text, raster::palette_index(m.drawing.colour));
}

}  // namespace platform
