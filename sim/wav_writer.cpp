/*
 * Builds WAVE headers of one fixed length and streams 16-bit mono samples behind them. The
 * constructor writes a header with unknown sizes, append adds samples and counts them, and finish
 * overwrites the header at offset 0 with one made from that count. This works only because
 * wav_header returns 80 bytes in either form.
 */
#include "sim/wav_writer.h"

#include <limits>

namespace sim {

namespace {

constexpr int bytes_per_sample = 2;
constexpr std::uint32_t unknown_size = 0xFFFF'FFFF;
// The bytes that follow the RIFF size: WAVE, the JUNK or ds64 chunk, fmt, the data chunk's head.
constexpr std::uint64_t header_after_riff_size = 4 + (8 + 28) + (8 + 16) + 8;

template <std::size_t N>
void put_le(std::string& bytes, std::uint64_t value) {
    for (std::size_t i = 0; i < N; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string wav_header(int sample_rate, std::optional<std::uint64_t> data_bytes) {
    const std::uint64_t riff_size = header_after_riff_size + data_bytes.value_or(0);
    // 0xFFFFFFFF itself marks an unknown size, so a RIFF size equal to it must already go to ds64.
    // With 72 header bytes counted, that begins at 4294967223 bytes of samples.
    const bool large = data_bytes && riff_size >= unknown_size;
    std::string bytes;
    bytes += large ? "RF64" : "RIFF";
    put_le<4>(bytes, data_bytes && !large ? riff_size : unknown_size);
    bytes += "WAVE";
    if (large) {
        bytes += "ds64";
        put_le<4>(bytes, 28);
        put_le<8>(bytes, riff_size);
        put_le<8>(bytes, *data_bytes);
        put_le<8>(bytes, *data_bytes / bytes_per_sample);  // mono: a frame is a sample
        put_le<4>(bytes, 0);                               // no table of other chunks' sizes
    } else {
        bytes += "JUNK";
        put_le<4>(bytes, 28);
        // 28 zero bytes take the room of the ds64 fields (8 + 8 + 8 + 4), so fmt and the samples
        // stay at the same offsets in both forms.
        bytes.append(28, '\0');
    }
    bytes += "fmt ";
    put_le<4>(bytes, 16);
    put_le<2>(bytes, 1);  // PCM
    put_le<2>(bytes, 1);  // mono
    put_le<4>(bytes, static_cast<std::uint64_t>(sample_rate));
    put_le<4>(bytes, static_cast<std::uint64_t>(sample_rate * bytes_per_sample));
    put_le<2>(bytes, bytes_per_sample);
    put_le<2>(bytes, 8 * bytes_per_sample);
    bytes += "data";
    put_le<4>(bytes, data_bytes && !large ? *data_bytes : unknown_size);
    return bytes;
}

WavWriter::WavWriter(platform::Output& out, int sample_rate) : out_(out), sample_rate_(sample_rate) {
    out_.write(wav_header(sample_rate_, std::nullopt));
}

void WavWriter::append(std::span<const std::int16_t> samples) {
    std::string bytes;
    bytes.reserve(samples.size() * bytes_per_sample);
    for (const std::int16_t sample : samples) {
        // -2 becomes 0xFFFE and goes out as FE, then FF.
        const auto bits = static_cast<std::uint16_t>(sample);
        bytes += static_cast<char>(bits & 0xFF);
        bytes += static_cast<char>(bits >> 8);
    }
    out_.write(bytes);
    samples_ += static_cast<std::int64_t>(samples.size());
}

void WavWriter::finish() {
    if (out_.seekable())
        out_.write_at(0, wav_header(sample_rate_, static_cast<std::uint64_t>(samples_) * bytes_per_sample));
}

}  // namespace sim
