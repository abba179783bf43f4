#include "platform/hosting/files/png_file.h"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

void write_png(Output& out, const Picture& picture) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(screen_width * screen_height) * 4);
    to_rgba_bytes(picture, rgba);
    write_png(out, screen_width, screen_height, rgba);
}

void write_png(Output& out, int width, int height, std::span<const std::uint8_t> rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Encoded in memory, because libpng's own file writer removes its path when a write fails,
    // and the path may be a device node or a file the user meant to keep.
    png_alloc_size_t size = 0;
    std::string bytes;
    if (png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr)) {
        bytes.resize(size);
        if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
            bytes.resize(size);
            return out.write(bytes);
        }
    }
    const std::string reason = image.message;
    png_image_free(&image);
    throw std::runtime_error("encoding a picture as PNG: " + reason);
}

}  // namespace platform
