// The writers of the trace, the sound and the pictures, into memory, on any content. A trace
// call is one line of JSON whose op reads back as the call's; a WAV holds every sample after a
// header whose sizes agree with its length in a file and say "unknown" in a stream; a PNG
// decodes to the picture as its palette shows it.
#include <fuzzer/FuzzedDataProvider.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz/checks.h"
#include "platform/hosting/files/png_file.h"
#include "platform/hosting/files/trace_writer.h"
#include "sim/wav_writer.h"
#include "tests/support/memory_output.h"

namespace {

using fuzz::check;

// Walks from the highest byte down, so the last of the four ends up on top: 48 00 00 00 in hex
// reads as 72. The four bytes from `at` must lie within `bytes`.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void trace(FuzzedDataProvider& input) {
    const std::string op = input.ConsumeRandomLengthString(40);
    std::vector<std::string> strings;
    std::vector<platform::TraceValue> args;
    const auto count = input.ConsumeIntegralInRange(0, 6);
    // The views put in `args` point into these strings. Without the reserve, growth would move the
    // strings, and a short one holding its characters inside itself would leave its view dangling.
    strings.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (input.ConsumeBool()) {
            args.emplace_back(input.ConsumeIntegral<int>());
        } else {
            strings.push_back(input.ConsumeRandomLengthString(60));
            args.emplace_back(std::string_view(strings.back()));
        }
    }
    std::optional<int> ret;
    if (input.ConsumeBool()) ret = input.ConsumeIntegral<int>();
    const std::string text = input.ConsumeRandomLengthString(60);
    // A braced list is evaluated left to right, so the time is drawn from the input before the
    // choice of text.
    const platform::TraceCall call{
        platform::TraceTime{platform::microseconds{input.ConsumeIntegral<std::int64_t>()}}, op, args, ret,
        input.ConsumeBool() ? std::optional<std::string_view>(text) : std::nullopt};
    testing_support::MemoryOutput out(false);
    platform::TraceWriter(out).record(call);
    const std::string& line = out.bytes();
    // The first newline must also be the last byte. An empty line needs its own test: find gives
    // npos, and 0 - 1 wraps to the same value.
    check(!line.empty() && line.find('\n') == line.size() - 1);
    const auto read = nlohmann::json::parse(line);  // throws, and so fails, unless valid JSON
    check(read.at("op") == platform::latin1_to_utf8(op) && read.contains("args") == !args.empty());
}

void wav(FuzzedDataProvider& input) {
    const bool seekable = input.ConsumeBool();
    testing_support::MemoryOutput out(seekable);
    sim::WavWriter writer(out, input.ConsumeIntegralInRange(1, 192'000));
    std::vector<std::int16_t> all;
    // Drawing a length uses up input even when it comes out 0, so the loop ends. Once the input
    // runs dry inside a part, its remaining samples are all -32768.
    while (input.remaining_bytes() > 0) {
        std::vector<std::int16_t> part(input.ConsumeIntegralInRange<std::size_t>(0, 3000));
        for (auto& sample : part) sample = input.ConsumeIntegral<std::int16_t>();
        writer.append(part);
        all.insert(all.end(), part.begin(), part.end());
    }
    writer.finish();
    const std::string& bytes = out.bytes();
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(2 * all.size());
    // Comes before the reads below, which index up to this length.
    check(bytes.size() == 80 + data_bytes);
    // The size at byte 4 leaves out the 8 bytes up to its own end. Three samples make 6 data
    // bytes, a file of 86, 78 here and 6 at byte 76.
    check(le32(bytes, 4) == (seekable ? 72 + data_bytes : 0xFFFF'FFFFu));
    check(bytes.compare(72, 4, "data") == 0 && le32(bytes, 76) == (seekable ? data_bytes : 0xFFFF'FFFFu));
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Unsigned, so the shift gives the plain high byte: -2 is 0xFFFE, stored as FE, then FF.
        const auto bits = static_cast<std::uint16_t>(all[i]);
        check(static_cast<unsigned char>(bytes[80 + 2 * i]) == (bits & 0xFF) &&
              static_cast<unsigned char>(bytes[81 + 2 * i]) == bits >> 8);
    }
}

void png(FuzzedDataProvider& input) {
    platform::Picture picture;
    // colour_at indexes sixteen colours with the entry unmasked, so it has to stay below 16.
    for (auto& entry : picture.palette) entry = input.ConsumeIntegral<std::uint8_t>() & 0x0F;
    // Takes all that is left, so the palette must be drawn first. A short pattern repeats across
    // the picture.
    const std::vector<std::uint8_t> pattern = input.ConsumeRemainingBytes<std::uint8_t>();
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = pattern.empty() ? 0 : pattern[i % pattern.size()] & 0x0F;
    testing_support::MemoryOutput out(true);
    platform::write_png(out, picture);

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    check(png_image_begin_read_from_memory(&image, out.bytes().data(), out.bytes().size()) != 0);
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_RGBA;
    check(image.width == platform::screen_width && image.height == platform::screen_height);
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // A stride of 0 means rows packed without gaps, top row first, as the index below assumes.
    check(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0);
    for (int y = 0; y < platform::screen_height; ++y) {
        for (int x = 0; x < platform::screen_width; ++x) {
            const std::uint8_t* pixel = &rgba[static_cast<std::size_t>(y * platform::screen_width + x) * 4];
            const std::uint32_t rgb = picture.colour_at(x, y);
            check(pixel[0] == (rgb >> 16 & 0xFF) && pixel[1] == (rgb >> 8 & 0xFF) &&
                  pixel[2] == (rgb & 0xFF) && pixel[3] == 0xFF);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Integers are taken from the end of the input and strings from its front. Empty input gives
    // 0, the trace.
    switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            trace(input);
            break;
        case 1:
            wav(input);
            break;
        default:
            png(input);
            break;
    }
    return 0;
}
