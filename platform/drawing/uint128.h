// An unsigned 128-bit integer in standard C++, for the products of large radii: the few
// operations the shapes need, wrapping modulo 2^128 as the built-in unsigned types wrap.
#pragma once

#include <compare>
#include <cstdint>

namespace platform {

class UInt128 {
public:
    constexpr UInt128() = default;
    // Widening, as from one built-in unsigned type to a wider one.
    constexpr UInt128(std::uint64_t low) : low_(low) {}  // NOLINT(google-explicit-constructor)
    constexpr UInt128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    constexpr std::uint64_t high() const { return high_; }
    constexpr std::uint64_t low() const { return low_; }

    friend constexpr UInt128 operator+(UInt128 a, UInt128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        return {a.high_ + b.high_ + (low < a.low_ ? 1u : 0u), low};
    }

    friend constexpr UInt128 operator-(UInt128 a, UInt128 b) {
        return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1u : 0u), a.low_ - b.low_};
    }

    // (ah 2^64 + al)(bh 2^64 + bl) = al bl + (ah bl + al bh) 2^64, modulo 2^128.
    friend constexpr UInt128 operator*(UInt128 a, UInt128 b) {
        const UInt128 low = full_product(a.low_, b.low_);
        return {low.high_ + a.high_ * b.low_ + a.low_ * b.high_, low.low_};
    }

    // The high half first, so the default comparison orders by value.
    friend constexpr auto operator<=>(UInt128, UInt128) = default;

private:
    // The whole 128-bit product of two 64-bit values, from their 32-bit halves.
    static constexpr UInt128 full_product(std::uint64_t x, std::uint64_t y) {
        constexpr std::uint64_t half = 0xFFFFFFFFu;
        const std::uint64_t low_low = (x & half) * (y & half);
        const std::uint64_t low_high = (x & half) * (y >> 32);
        const std::uint64_t high_low = (x >> 32) * (y & half);
        const std::uint64_t high_high = (x >> 32) * (y >> 32);
        const std::uint64_t middle = (low_low >> 32) + (low_high & half) + (high_low & half);
        return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
                (middle << 32) | (low_low & half)};
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

}  // namespace platform
