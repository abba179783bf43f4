// The keyboard buffer: codes wait here, oldest first, until the game takes them. Nothing is
// ever discarded except what a flood pushes past the bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace platform {

class KeyQueue {
public:
    static constexpr std::size_t capacity = 65536;

    // One code. False, and the code dropped, when the queue is full.
    bool push(std::uint8_t code);
    // An extended key: 0 and then its scan code. Both or neither, so a flood never splits a pair.
    bool push_extended(std::uint8_t scan_code);

    bool empty() const { return codes_.empty(); }
    std::size_t size() const { return codes_.size(); }
    std::optional<std::uint8_t> pop();

private:
    std::deque<std::uint8_t> codes_;
};

}  // namespace platform
