// A WAVE file of 16-bit mono samples, written as the samples come.
//
// In a file, the header's sizes are written at the end. A run whose sound passes the 4 GiB a
// RIFF header can count becomes RF64 (the broadcast form of WAVE for large files, which sox
// and ffmpeg read): the header keeps room for its larger sizes from the start, as a JUNK chunk
// every reader skips. A stream (a pipe) cannot be written twice, so it gets the header sound
// tools write to one: sizes unknown (0xFFFFFFFF), the samples to the end of the stream.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/hosting/files/output.h"

namespace sim {

// The header for `data_bytes` bytes of samples; with none, the header of a stream.
std::string wav_header(int sample_rate, std::optional<std::uint64_t> data_bytes);

class WavWriter {
public:
    WavWriter(platform::Output& out, int sample_rate);

    void append(std::span<const std::int16_t> samples);
    std::int64_t samples_written() const { return samples_; }

    // Puts the lengths into the header where the output allows it.
    void finish();

private:
    platform::Output& out_;
    int sample_rate_;
    std::int64_t samples_ = 0;
};

}  // namespace sim
