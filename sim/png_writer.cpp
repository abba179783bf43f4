/*
 * Converts a picture to RGBA bytes, four to a pixel, and has libpng's simplified interface write
 * them to the named file, turning a failure into an Error.
 */
#include "png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "error.h"

namespace sim {

void write_png(const std::string& path, const platform::Picture& picture) {
    std::vector<std::uint8_t> rgba(
        static_cast<std::size_t>(platform::screen_width * platform::screen_height) * 4);
    platform::to_rgba_bytes(picture, rgba);

    png_image image;
    // libpng expects the structure zeroed and its version set before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = platform::screen_width;
    image.height = platform::screen_height;
    image.format = PNG_FORMAT_RGBA;
    // The row stride of 0 tells libpng that the rows lie packed.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        const std::string reason = image.message;
        png_image_free(&image);
        throw Error("cannot write picture '" + path + "': " + reason);
    }
}

}  // namespace sim
