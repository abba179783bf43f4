// Where a writer's bytes go: a file (output_file.h), or memory for the tests and the fuzzers.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

class Output {
public:
    virtual ~Output() = default;

    virtual void write(std::string_view bytes) = 0;
    // Whether bytes already written can be written again, as a header whose sizes are known
    // only at the end. A pipe or a device cannot.
    virtual bool seekable() const = 0;
    // Writes over bytes already written; only where seekable().
    virtual void write_at(std::uint64_t offset, std::string_view bytes) = 0;
};

}  // namespace platform
