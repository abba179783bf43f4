// make_icon SIZE plain|maskable OUTPUT.png: the program's icon, SIZE pixels square.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>

#include "platform/output_file.h"
#include "platform/png_file.h"
#include "tools/icon/icon_image.h"

// Exit status 2 means wrong arguments, 1 a failure while drawing or writing, and 0, by reaching
// the end of main, success.
int main(int argc, char** argv) {
    const auto usage = [] {
        std::fputs("usage: make_icon SIZE plain|maskable OUTPUT.png (SIZE 16 to 1024)\n", stderr);
        return 2;
    };
    if (argc != 4) return usage();
    const std::string_view size_text = argv[1], shape_text = argv[2];
    int size = 0;
    const auto [end, error] = std::from_chars(size_text.begin(), size_text.end(), size);
    // from_chars stops at the first character that is no digit, so "64px" yields 64 without an
    // error; only the end check rejects it.
    if (error != std::errc{} || end != size_text.end() || size < 16 || size > 1024) return usage();
    if (shape_text != "plain" && shape_text != "maskable") return usage();
    try {
        // Past the check above, anything but "plain" is "maskable". The icon is drawn before the
        // output is opened, so a failure in drawing never touches OUTPUT.
        const icon::Image image = icon::draw_icon(size, shape_text == "plain" ? icon::Shape::plain : icon::Shape::maskable);
        platform::OutputFile out(argv[3], "icon");
        platform::write_png(out, image.size, image.size, image.rgba);
        out.finish();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make_icon: %s\n", failure.what());
        return 1;
    }
}
