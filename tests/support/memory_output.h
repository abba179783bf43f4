// An output in memory, seekable like a file or not like a pipe, for the writers' tests and
// fuzzers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/hosting/files/output.h"

namespace testing_support {

class MemoryOutput final : public platform::Output {
public:
    explicit MemoryOutput(bool seekable) : seekable_(seekable) {}

    void write(std::string_view bytes) override { bytes_ += bytes; }
    bool seekable() const override { return seekable_; }
    void write_at(std::uint64_t offset, std::string_view bytes) override {
        if (!seekable_ || offset + bytes.size() > bytes_.size())
            throw std::logic_error("write_at past the end");
        bytes_.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
    }

    const std::string& bytes() const { return bytes_; }

private:
    bool seekable_;
    std::string bytes_;
};

}  // namespace testing_support
