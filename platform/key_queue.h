// The keyboard buffer: codes wait here, oldest first, until the game takes them. Nothing is
// ever discarded except what a flood pushes past the bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace platform {

// A key as the game reads it: one code, or an extended key's two, 0 and then its scan code, as
// a PC's keyboard gave them.
struct Key {
    bool extended;
    std::uint8_t code;  // the character code, or the scan code of an extended key

    bool operator==(const Key&) const = default;
};

constexpr Key plain_key(std::uint8_t code) { return {false, code}; }
constexpr Key extended_key(std::uint8_t scan_code) { return {true, scan_code}; }

class KeyQueue {
public:
    static constexpr std::size_t capacity = 65536;

    // The key's code, or an extended key's two: both or neither, so that a flood never splits a
    // pair. False, and the key dropped, when the queue has no room for it.
    bool push(Key key);

    bool empty() const { return codes_.empty(); }
    std::size_t size() const { return codes_.size(); }
    std::optional<std::uint8_t> pop();

private:
    std::deque<std::uint8_t> codes_;
};

}  // namespace platform
