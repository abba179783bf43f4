#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/speaker.h"
#include "sim_test_support.h"

namespace sim {
namespace {

struct Wav {
    std::string riff, wave, fmt, data_tag;
    std::uint32_t riff_size = 0, fmt_size = 0, sample_rate = 0, byte_rate = 0, data_size = 0;
    std::uint16_t format = 0, channels = 0, block_align = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t le(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

Wav parse_wav(const std::string& bytes) {
    Wav wav;
    if (bytes.size() < 44) {
        ADD_FAILURE() << "only " << bytes.size() << " bytes";
        return wav;
    }
    wav.riff = bytes.substr(0, 4);
    wav.riff_size = le(bytes, 4, 4);
    wav.wave = bytes.substr(8, 4);
    wav.fmt = bytes.substr(12, 4);
    wav.fmt_size = le(bytes, 16, 4);
    wav.format = static_cast<std::uint16_t>(le(bytes, 20, 2));
    wav.channels = static_cast<std::uint16_t>(le(bytes, 22, 2));
    wav.sample_rate = le(bytes, 24, 4);
    wav.byte_rate = le(bytes, 28, 4);
    wav.block_align = static_cast<std::uint16_t>(le(bytes, 32, 2));
    wav.bits = static_cast<std::uint16_t>(le(bytes, 34, 2));
    wav.data_tag = bytes.substr(36, 4);
    wav.data_size = le(bytes, 40, 4);
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        wav.samples.push_back(static_cast<std::int16_t>(le(bytes, at, 2)));
    }
    return wav;
}

// Samples that sound in [from_ms, to_ms).
std::size_t sounding(const Wav& wav, int from_ms, int to_ms) {
    std::size_t count = 0;
    const auto end = std::min(wav.samples.size(), static_cast<std::size_t>(to_ms * 441 / 10));
    for (auto i = static_cast<std::size_t>(from_ms * 441 / 10); i < end; ++i) count += wav.samples[i] != 0;
    return count;
}

class WavFile : public testing_support::TempDirTest {};

TEST_F(WavFile, HeaderAndLengthOfTheWholeRun) {
    const auto file = path("run.wav");
    testing_support::run_with({"--wav", file}, [] {
        platform::delay(1234);
        platform::exit(1);
    });
    const auto bytes = testing_support::read_file(file);
    const Wav wav = parse_wav(bytes);
    EXPECT_EQ(wav.riff, "RIFF");
    EXPECT_EQ(wav.wave, "WAVE");
    EXPECT_EQ(wav.fmt, "fmt ");
    EXPECT_EQ(wav.fmt_size, 16u);
    EXPECT_EQ(wav.format, 1);  // PCM
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sample_rate, 44100u);
    EXPECT_EQ(wav.byte_rate, 88200u);
    EXPECT_EQ(wav.block_align, 2);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.data_tag, "data");
    // 1234 ms at 44.1 samples a millisecond: the samples at 0 to 54419 lie before its end.
    EXPECT_EQ(wav.samples.size(), 54420u);
    EXPECT_EQ(wav.data_size, 2 * wav.samples.size());
    EXPECT_EQ(wav.riff_size, bytes.size() - 8);
    EXPECT_EQ(sounding(wav, 0, 1234), 0u);
}

TEST_F(WavFile, TheSpeakerInVirtualTime) {
    const auto file = path("beeps.wav");
    const auto outcome = testing_support::run_with({"--wav", file, "--keys", "@1000 esc"}, [] {
        platform::delay(100);
        platform::sound(1000);  // a bounce: silenced at once, heard for 20 ms
        platform::nosound();
        platform::delay(100);
        platform::sound(600);
        platform::delay(50);
        platform::sound(18);  // does nothing: 600 Hz goes on
        platform::delay(50);
        platform::nosound();
        platform::delay(100);
        platform::sound(19);
        platform::getch();  // the tone sounds on while the game waits
    });
    ASSERT_EQ(end_line(outcome), "end: exit 0 at 1000 ms");
    const Wav wav = parse_wav(testing_support::read_file(file));
    ASSERT_EQ(wav.samples.size(), 44100u);
    EXPECT_EQ(sounding(wav, 0, 100), 0u);
    EXPECT_EQ(sounding(wav, 100, 120), 882u);
    EXPECT_EQ(sounding(wav, 120, 200), 0u);
    EXPECT_EQ(sounding(wav, 200, 300), 4410u);
    EXPECT_EQ(sounding(wav, 300, 400), 0u);
    EXPECT_EQ(sounding(wav, 400, 1000), 26460u);
    for (const auto s : wav.samples) ASSERT_LE(std::abs(s), 8000);
}

TEST_F(WavFile, AnUnwritablePathIsNamed) {
    const std::string bad = path("missing/run.wav");
    const std::string error = testing_support::error_of_run({"--wav", bad});
    EXPECT_NE(error.find(bad), std::string::npos) << error;
}

}  // namespace
}  // namespace sim
