// palette_png IN.png OUT.png
//   IN's pixels again at OUT as a palette PNG: a colour map of the colours IN uses (sixteen at
//   most in the game's pictures, so four bits a pixel), for pictures kept in the repository.
// palette_png --same A.png B.png
//   status 0 when A and B show the same pixels, whatever their formats; 1, with a line saying
//   where they first differ, when they do not.
// Status 2 for wrong arguments or a file that cannot be read or written.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hosting/files/output_file.h"

namespace {

struct Image {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<std::uint8_t> rgb;  // three bytes a pixel, rows top to bottom
};

Image read_rgb(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read '" + path + "': " + image.message);
    image.format = PNG_FORMAT_RGB;
    Image result{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) {
        const std::string reason = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot read '" + path + "': " + reason);
    }
    return result;
}

std::uint32_t colour_at(const Image& image, std::size_t pixel) {
    const std::uint8_t* at = image.rgb.data() + 3 * pixel;
    return std::uint32_t{at[0]} << 16 | std::uint32_t{at[1]} << 8 | at[2];
}

void write_palette(const Image& source, const std::string& path) {
    const std::size_t pixels = std::size_t{source.width} * source.height;
    std::map<std::uint32_t, std::uint8_t> index_of;  // in colour order, so the file never varies
    for (std::size_t p = 0; p < pixels; ++p) index_of.emplace(colour_at(source, p), 0);
    if (index_of.size() > 256) throw std::runtime_error("more than 256 colours: no palette holds them");
    std::vector<std::uint8_t> colour_map;
    for (auto& [colour, index] : index_of) {
        index = static_cast<std::uint8_t>(colour_map.size() / 3);
        colour_map.insert(colour_map.end(),
                          {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                           static_cast<std::uint8_t>(colour)});
    }
    std::vector<std::uint8_t> indices(pixels);
    for (std::size_t p = 0; p < pixels; ++p) indices[p] = index_of.at(colour_at(source, p));

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = source.width;
    image.height = source.height;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(index_of.size());
    png_alloc_size_t size = 0;
    std::string bytes;
    if (png_image_write_get_memory_size(image, size, 0, indices.data(), 0, colour_map.data())) {
        bytes.resize(size);
        if (png_image_write_to_memory(&image, bytes.data(), &size, 0, indices.data(), 0, colour_map.data())) {
            bytes.resize(size);
            platform::OutputFile out(path, "picture");
            out.write(bytes);
            out.finish();
            return;
        }
    }
    const std::string reason = image.message;
    png_image_free(&image);
    throw std::runtime_error("encoding '" + path + "': " + reason);
}

int compare(const std::string& a_path, const std::string& b_path) {
    const Image a = read_rgb(a_path);
    const Image b = read_rgb(b_path);
    if (a.width != b.width || a.height != b.height) {
        std::printf("%s is %ux%u, %s %ux%u\n", a_path.c_str(), a.width, a.height, b_path.c_str(), b.width,
                    b.height);
        return 1;
    }
    const auto differs = std::mismatch(a.rgb.begin(), a.rgb.end(), b.rgb.begin());
    if (differs.first == a.rgb.end()) return 0;
    const auto pixel = static_cast<std::size_t>(differs.first - a.rgb.begin()) / 3;
    std::printf("%s and %s differ first at (%zu, %zu): %06X against %06X\n", a_path.c_str(), b_path.c_str(),
                pixel % a.width, pixel / a.width, colour_at(a, pixel), colour_at(b, pixel));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "--same") return compare(args[1], args[2]);
        if (args.size() == 2 && !args[0].starts_with("--")) {
            write_palette(read_rgb(args[0]), args[1]);
            return 0;
        }
        std::fprintf(stderr, "usage: palette_png IN.png OUT.png | palette_png --same A.png B.png\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "palette_png: %s\n", error.what());
    }
    return 2;
}
