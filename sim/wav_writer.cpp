#include "wav_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "error.h"

namespace sim {

namespace {

constexpr int bytes_per_sample = 2;

template <std::size_t N>
void put_le(std::ofstream& out, std::uint64_t value) {
    std::array<char, N> bytes;
    for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    out.write(bytes.data(), N);
}

[[noreturn]] void fail(const std::string& path) {
    throw Error("cannot write sound '" + path + "': " + std::strerror(errno));
}

}  // namespace

WavWriter::WavWriter(std::string path, int sample_rate)
    : path_(std::move(path)), sample_rate_(sample_rate), out_(path_, std::ios::binary | std::ios::trunc) {
    if (!out_) fail(path_);
    write_header();
}

void WavWriter::write_header() {
    const auto data_bytes = static_cast<std::uint64_t>(samples_ * bytes_per_sample);
    out_.write("RIFF", 4);
    put_le<4>(out_, 36 + data_bytes);
    out_.write("WAVEfmt ", 8);
    put_le<4>(out_, 16);  // the format chunk's size
    put_le<2>(out_, 1);   // PCM
    put_le<2>(out_, 1);   // mono
    put_le<4>(out_, static_cast<std::uint64_t>(sample_rate_));
    put_le<4>(out_, static_cast<std::uint64_t>(sample_rate_ * bytes_per_sample));
    put_le<2>(out_, bytes_per_sample);
    put_le<2>(out_, 8 * bytes_per_sample);
    out_.write("data", 4);
    put_le<4>(out_, data_bytes);
}

void WavWriter::append(std::span<const std::int16_t> samples) {
    const auto room = static_cast<std::size_t>(most_samples - samples_);
    samples = samples.first(std::min(samples.size(), room));
    std::vector<char> bytes;
    bytes.reserve(samples.size() * bytes_per_sample);
    for (const std::int16_t sample : samples) {
        const auto bits = static_cast<std::uint16_t>(sample);
        bytes.push_back(static_cast<char>(bits & 0xFF));
        bytes.push_back(static_cast<char>(bits >> 8));
    }
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    samples_ += static_cast<std::int64_t>(samples.size());
    if (!out_) fail(path_);
}

void WavWriter::finish() {
    out_.seekp(0);
    write_header();
    out_.close();
    if (!out_) fail(path_);
}

}  // namespace sim
