// The picture turned into the pixels the hosts put on the display, and the comparison that
// tells them which pixels to put.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/drawing/picture.h"
#include "platform/hosting/run/changed_areas.h"

namespace {

constexpr std::size_t pixel_count = platform::screen_width * platform::screen_height;

// A picture with every colour in it, so that no branch on the index is always taken.
platform::Picture varied_picture() {
    platform::Picture picture;
    for (std::size_t p = 0; p < pixel_count; ++p)
        picture.pixels[p] = static_cast<std::uint8_t>((p * 7 + p / 640) % 16);
    picture.palette[0] = 8;
    return picture;
}

void count_pixels(benchmark::State& state) {
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * pixel_count,
                                                    benchmark::Counter::kIsRate);
}

void BM_to_rgba_bytes(benchmark::State& state) {
    const platform::Picture picture = varied_picture();
    std::vector<std::uint8_t> out(pixel_count * 4);
    for (auto _ : state) {
        platform::to_rgba_bytes(picture, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    count_pixels(state);
}
BENCHMARK(BM_to_rgba_bytes)->Name("convert/to_rgba_bytes 640x480");

// What the hosts compare before each frame they show: a frame of play changes the ball's square.
void BM_changed_areas(benchmark::State& state) {
    const platform::Picture before = varied_picture();
    platform::Picture after = before;
    for (int y = 300; y < 341; ++y)
        for (int x = 200; x < 241; ++x) after.pixels[static_cast<std::size_t>(y * 640 + x)] ^= 1u;
    for (auto _ : state) benchmark::DoNotOptimize(platform::changed_areas(before, after));
    count_pixels(state);
}
BENCHMARK(BM_changed_areas)->Name("convert/changed_areas 640x480, the ball's square changed");

}  // namespace
