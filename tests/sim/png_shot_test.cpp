/*
 * Checks PNG pictures by writing them, decoding them again with libpng and comparing pixel
 * colours. One test hands a picture straight to the PNG writer; two others run small games with
 * timed shot options, where paint() changes the running machine's picture and waits move the clock
 * between changes. read_png() turns the written files into RGBA bytes that the Image helpers
 * index. The last test asks for a shot in a folder that does not exist and checks the error text.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/clock.h"
#include "platform/hosting/files/output_file.h"
#include "platform/hosting/files/png_file.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/process.h"
#include "tests/sim/sim_test_support.h"

namespace sim {
namespace {

struct Image {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> rgba;

    // Gives 0xRRGGBB without the alpha. Pixel (639, 479) of a 640-wide image starts at byte (479 *
    // 640 + 639) * 4 = 1228796. x and y must lie inside the decoded picture.
    std::uint32_t rgb_at(int x, int y) const {
        const auto i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
        return static_cast<std::uint32_t>(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    }
    std::uint8_t alpha_at(int x, int y) const {
        return rgba[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4 + 3];
    }
};

Image read_png(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Image out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path << ": " << image.message;
        return out;
    }
    // Must be set between the two libpng calls: it makes libpng convert whatever layout the file
    // has to four bytes a pixel, and PNG_IMAGE_SIZE below is worked out from it.
    image.format = PNG_FORMAT_RGBA;
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot decode " << path << ": " << image.message;
    }
    return out;
}

void paint(int x, int y, std::uint8_t index) {
    platform::machine().picture.pixels[static_cast<std::size_t>(y * platform::screen_width + x)] = index;
}

class Shots : public testing_support::TempDirTest {};

TEST_F(Shots, APictureThroughThePalette) {
    platform::Picture picture;
    for (int i = 0; i < 16; ++i) {
        picture.pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    picture.pixels[static_cast<std::size_t>(479 * platform::screen_width + 639)] = 9;
    picture.palette[0] = 8;  // as setbkcolor(8) leaves it
    platform::OutputFile file(path("p.png"), "picture");
    platform::write_png(file, picture);
    file.finish();

    const Image image = read_png(path("p.png"));
    ASSERT_EQ(image.width, 640u);
    ASSERT_EQ(image.height, 480u);
    EXPECT_EQ(image.rgb_at(0, 0), 0x555555u);  // entry 0 shows dark grey
    // Starts at 1 because entry 0 no longer has its standard colour.
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(image.rgb_at(i, 0), platform::standard_colours[static_cast<std::size_t>(i)]);
    EXPECT_EQ(image.rgb_at(639, 479), 0x5555FFu);
    // A pixel that was not set holds index 0, so it too shows the changed entry.
    EXPECT_EQ(image.rgb_at(320, 240), 0x555555u);
    EXPECT_EQ(image.alpha_at(320, 240), 255);
}

// A wait owns its first instant but not its last: 99 is still red, 100 is already green. The game
// exits at 200 ms, so 200, 5000 and "end" all show the final picture.
TEST_F(Shots, EachShowsThePictureOfTheWaitThatSpansItsTime) {
    struct Shot {
        std::string when;
        std::uint32_t colour;
    };
    // Red on the screen from 0 to 100 ms, green from 100 to 200 ms, then blue until the end.
    const Shot shots[] = {{"0", 0xAA0000},   {"99", 0xAA0000},   {"100", 0x00AA00}, {"150", 0x00AA00},
                          {"200", 0x0000AA}, {"5000", 0x0000AA}, {"end", 0x0000AA}};
    // Filled completely before any view is taken, since a growing vector moves its strings and
    // would leave earlier views dangling.
    std::vector<std::string> args_text;
    for (const Shot& shot : shots) args_text.push_back(shot.when + ":" + path("at-" + shot.when + ".png"));
    std::vector<std::string_view> args;
    for (const auto& text : args_text) {
        args.push_back("--shot");
        args.push_back(text);
    }
    testing_support::run_with(args, [] {
        paint(5, 7, 4);
        platform::delay(100);
        paint(5, 7, 2);
        platform::delay(100);
        paint(5, 7, 1);
        platform::exit(1);
    });
    for (const Shot& shot : shots) {
        const Image image = read_png(path("at-" + shot.when + ".png"));
        ASSERT_EQ(image.width, 640u) << shot.when;
        EXPECT_EQ(image.rgb_at(5, 7), shot.colour) << shot.when;
        EXPECT_EQ(image.rgb_at(6, 7), 0x000000u) << shot.when;
    }
}

TEST_F(Shots, AShotDuringGetchShowsThePictureItWaitsOn) {
    testing_support::run_with(
        {"--keys", "@300 a", "--shot", "299:" + path("wait.png"), "--shot", "end:" + path("end.png")}, [] {
            paint(0, 0, 15);
            // Waits from 0 to 300 ms, when the scripted key arrives, so the shot at 299 sees index
            // 15 and only the end shot sees index 3.
            platform::getch();
            paint(0, 0, 3);
        });
    EXPECT_EQ(read_png(path("wait.png")).rgb_at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(read_png(path("end.png")).rgb_at(0, 0), 0x00AAAAu);
}

TEST_F(Shots, AnUnwritablePathIsNamed) {
    const std::string bad = path("no/such/folder/x.png");
    const std::string error = testing_support::error_of_run({"--shot", "end:" + bad});
    EXPECT_NE(error.find(bad), std::string::npos) << error;
}

}  // namespace
}  // namespace sim
