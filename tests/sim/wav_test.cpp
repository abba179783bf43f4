/*
 * Checks the WAV output at three levels: whole runs with --wav, the header from wav_header alone,
 * and a WavWriter feeding a stream in memory. Their bytes go through parse_wav, a small reader
 * that shares no code with the writer and splits them into chunks and samples. The tests then
 * compare the chunk order and sizes, and count with sounding how many samples are not silent in a
 * span of virtual time. The numbers rest on 44100 mono samples of two bytes a second.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/speaker.h"
#include "sim/wav_writer.h"
#include "tests/sim/sim_test_support.h"
#include "tests/support/memory_output.h"

namespace sim {
namespace {

// Reads a little-endian number of up to 8 bytes, highest byte first: 44 AC 00 00 gives 0xAC44,
// 44100. The cast keeps a byte above 0x7F from being sign-extended. The caller sees to it that the
// bytes exist.
std::uint64_t le(std::string_view bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

struct Chunk {
    std::string tag;
    std::uint64_t size;  // as the header says
    // Can be shorter than size says, as when a header is parsed without its samples.
    std::string body;
};

struct Wav {
    std::string form;  // RIFF or RF64
    std::uint64_t form_size = 0;
    std::vector<Chunk> chunks;  // in file order
    std::vector<std::int16_t> samples;
};

// Reads the chunks a reader would, taking a data chunk of unknown size (a stream's) to the end.
Wav parse_wav(std::string_view bytes) {
    Wav wav;
    // The form's tag, its size and the word WAVE take 12 bytes. On failure the caller gets an
    // empty Wav, so it must check the chunks before indexing them.
    if (bytes.size() < 12 || bytes.substr(8, 4) != "WAVE") {
        ADD_FAILURE() << "not a WAVE file: " << bytes.size() << " bytes";
        return wav;
    }
    wav.form = bytes.substr(0, 4);
    wav.form_size = le(bytes, 4, 4);
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint64_t size = le(bytes, at + 4, 4);
        const std::size_t length = size == 0xFFFF'FFFF ? bytes.size() - at - 8 : size;
        wav.chunks.push_back(
            {std::string(bytes.substr(at, 4)), size, std::string(bytes.substr(at + 8, length))});
        // RIFF pads chunks of odd length, but those read here have 28, 16 or an even number of
        // sample bytes, so no pad is skipped.
        at += 8 + length;
    }
    // Samples are taken only from a data chunk that comes last; an odd byte at its end is dropped.
    if (!wav.chunks.empty() && wav.chunks.back().tag == "data") {
        const std::string& data = wav.chunks.back().body;
        for (std::size_t at = 0; at + 1 < data.size(); at += 2)
            wav.samples.push_back(static_cast<std::int16_t>(le(data, at, 2)));
    }
    return wav;
}

std::vector<std::string> tags(const Wav& wav) {
    std::vector<std::string> names;
    for (const Chunk& chunk : wav.chunks) names.push_back(chunk.tag);
    return names;
}

// The format chunk of 44.1 kHz mono 16-bit PCM.
const std::string pcm_format("\x01\x00\x01\x00\x44\xAC\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00", 16);

// Samples that sound in [from_ms, to_ms).
std::size_t sounding(const Wav& wav, int from_ms, int to_ms) {
    std::size_t count = 0;
    const auto end = std::min(wav.samples.size(), static_cast<std::size_t>(to_ms * 441 / 10));
    // Multiplying before dividing keeps the tenth of a sample: 120 ms is 120 * 441 / 10 = 5292,
    // where 44 a millisecond would give 5280.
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
    EXPECT_EQ(wav.form, "RIFF");
    // The form's size leaves out its own tag and size field, 8 bytes.
    EXPECT_EQ(wav.form_size, bytes.size() - 8);
    // Room kept for the sizes of a large file, then the format and the samples.
    ASSERT_EQ(tags(wav), (std::vector<std::string>{"JUNK", "fmt ", "data"}));
    // 28 bytes is also the length of the ds64 body, so the header is equally long in both forms.
    EXPECT_EQ(wav.chunks[0].body, std::string(28, '\0'));
    EXPECT_EQ(wav.chunks[1].body, pcm_format);
    // 1234 ms at 44.1 samples a millisecond: the samples at 0 to 54419 lie before its end.
    EXPECT_EQ(wav.samples.size(), 54420u);
    EXPECT_EQ(wav.chunks[2].size, 2 * 54420u);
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
    // The game returns from getch at the Esc and ends without calling exit, which counts as status
    // 0.
    ASSERT_EQ(end_line(outcome), "end: exit 0 at 1000 ms");
    const Wav wav = parse_wav(testing_support::read_file(file));
    ASSERT_EQ(wav.samples.size(), 44100u);
    EXPECT_EQ(sounding(wav, 0, 100), 0u);
    // 20 ms are 882 samples. The counts for sounding spans equal their full length, so a tone has
    // no zero sample and a gap in it would show.
    EXPECT_EQ(sounding(wav, 100, 120), 882u);
    EXPECT_EQ(sounding(wav, 120, 200), 0u);
    EXPECT_EQ(sounding(wav, 200, 300), 4410u);
    EXPECT_EQ(sounding(wav, 300, 400), 0u);
    EXPECT_EQ(sounding(wav, 400, 1000), 26460u);
    // ASSERT stops at the first sample that is too loud instead of reporting thousands.
    for (const auto s : wav.samples) ASSERT_LE(std::abs(s), 8000);
}

TEST(WavHeader, PastFourGibibytesTheFileIsRF64WithItsSizesInTheDs64Chunk) {
    const std::uint64_t data = 5'000'000'000;  // 15.7 hours at 44.1 kHz
    // Only the header is parsed, so the data chunk has an empty body whatever its size says.
    const Wav wav = parse_wav(wav_header(44100, data));
    EXPECT_EQ(wav.form, "RF64");
    EXPECT_EQ(wav.form_size, 0xFFFF'FFFFu);
    ASSERT_EQ(tags(wav), (std::vector<std::string>{"ds64", "fmt ", "data"}));
    const std::string_view ds64 = wav.chunks[0].body;
    ASSERT_EQ(ds64.size(), 28u);
    EXPECT_EQ(le(ds64, 0, 8), 5'000'000'072u);  // the form's size: all but its first 8 bytes
    EXPECT_EQ(le(ds64, 8, 8), data);
    EXPECT_EQ(le(ds64, 16, 8), 2'500'000'000u);  // samples
    EXPECT_EQ(le(ds64, 24, 4), 0u);
    EXPECT_EQ(wav.chunks[1].body, pcm_format);
    EXPECT_EQ(wav.chunks[2].size, 0xFFFF'FFFFu);
}

TEST(WavHeader, TheLastRiffSizeIsTheLastOneBelowTheMarkOfAnUnknownSize) {
    const struct {
        // The header is 80 bytes, so the form's size is the data plus 72. The first case makes it
        // 0xFFFFFFFE, which still fits; one more would equal the mark.
        std::uint64_t data;
        std::string form;
    } cases[] = {{0xFFFF'FFFEu - 72, "RIFF"}, {0xFFFF'FFFFu - 72, "RF64"}};
    for (const auto& c : cases) EXPECT_EQ(wav_header(44100, c.data).substr(0, 4), c.form) << c.data;
}

TEST(WavStream, AStreamGetsTheHeaderOfUnknownSizesAndEverySample) {
    ::testing_support::MemoryOutput pipe(false);
    WavWriter wav(pipe, 44100);
    const std::int16_t samples[] = {1, -2, 300};
    wav.append(samples);
    wav.finish();
    // With the size unknown, parse_wav takes the data to the end of the bytes, so a lost or extra
    // sample shows.
    const Wav read = parse_wav(pipe.bytes());
    EXPECT_EQ(read.form, "RIFF");
    EXPECT_EQ(read.form_size, 0xFFFF'FFFFu);
    ASSERT_EQ(tags(read), (std::vector<std::string>{"JUNK", "fmt ", "data"}));
    EXPECT_EQ(read.chunks[2].size, 0xFFFF'FFFFu);
    EXPECT_EQ(read.samples, (std::vector<std::int16_t>{1, -2, 300}));
}

TEST_F(WavFile, AnUnwritablePathIsNamed) {
    const std::string bad = path("missing/run.wav");
    const std::string error = testing_support::error_of_run({"--wav", bad});
    EXPECT_NE(error.find(bad), std::string::npos) << error;
}

}  // namespace
}  // namespace sim
