// A RIFF WAVE file of 16-bit mono samples, written as the samples come.
#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>

namespace sim {

class WavWriter {
public:
    // The file holds at most this many samples (the format's 4 GB); later ones are left out.
    static constexpr std::int64_t most_samples = (0xFFFF'FFFFll - 36) / 2;

    // Throws sim::Error naming the path when the file cannot be written.
    WavWriter(std::string path, int sample_rate);

    void append(std::span<const std::int16_t> samples);
    std::int64_t samples_written() const { return samples_; }
    bool full() const { return samples_ >= most_samples; }

    // Puts the lengths into the header and closes the file. Throws sim::Error on failure.
    void finish();

private:
    void write_header();

    std::string path_;
    int sample_rate_;
    std::ofstream out_;
    std::int64_t samples_ = 0;
};

}  // namespace sim
