// The host's clock: microseconds since the run began, never going back. Safe to read from the
// audio thread too.
#pragma once

#include <chrono>
#include <cstdint>

namespace window {

class MonotonicClock {
public:
    std::int64_t now_us() const {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                     start_)
            .count();
    }
    std::chrono::steady_clock::time_point at(std::int64_t us) const {
        return start_ + std::chrono::microseconds(us);
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace window
