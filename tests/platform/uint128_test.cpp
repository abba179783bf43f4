/*
 * Checks unsigned 128-bit arithmetic and ordering with values whose results cross from one 64-bit
 * half into the other. The two-argument constructor takes the high half first, so UInt128(1, 3) is
 * 2^64 + 3, and results are compared half by half to show which one went wrong.
 */
#include "platform/drawing/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform {
namespace {

constexpr std::uint64_t all_ones = ~std::uint64_t{0};

struct Halves {
    std::uint64_t high, low;
};

void expect_value(UInt128 value, Halves expected) {
    EXPECT_EQ(value.high(), expected.high);
    EXPECT_EQ(value.low(), expected.low);
}

TEST(UInt128, ProductsCarryAcrossTheHalves) {
    // (2^64 - 1)^2 = 2^128 - 2^65 + 1
    expect_value(UInt128(all_ones) * UInt128(all_ones), {all_ones - 1, 1});
    // 2^32 * 2^32 = 2^64
    expect_value(UInt128(std::uint64_t{1} << 32) * UInt128(std::uint64_t{1} << 32), {1, 0});
    // (2^64 + 3) * 5 = 5 * 2^64 + 15
    expect_value(UInt128(1, 3) * UInt128(5), {5, 15});
    // every 32-bit part of both factors in play
    expect_value(UInt128(0x1234567890ABCDEFu) * UInt128(0xFEDCBA0987654321u),
                 {0x121FA000A3723A57u, 0xC24A442FE55618CFu});
    // past 2^128 the product wraps: 2^127 * 2 = 0
    expect_value(UInt128(std::uint64_t{1} << 63, 0) * UInt128(2), {0, 0});
    // The right factor is a bare integer, so the operator has to accept one without a cast.
    EXPECT_EQ(UInt128(7) * 6, UInt128(42));
}

TEST(UInt128, SumsAndDifferencesCarryAndBorrow) {
    expect_value(UInt128(all_ones) + UInt128(1), {1, 0});
    expect_value(UInt128(1, 0) - UInt128(1), {0, all_ones});
    expect_value(UInt128(0) - UInt128(1), {all_ones, all_ones});
    // The low halves give 5 - 7 = 2^64 - 2 and a borrow, which takes the high half from 2 to 1.
    expect_value(UInt128(3, 5) - UInt128(1, 7), {1, all_ones - 1});
}

TEST(UInt128, OrdersByValueHighHalfFirst) {
    // The smaller value has the larger low half, so an order that looked at low halves first would
    // fail.
    EXPECT_LT(UInt128(0, all_ones), UInt128(1, 0));
    EXPECT_LT(UInt128(1, 0), UInt128(1, 1));
    EXPECT_LE(UInt128(2, 9), UInt128(2, 9));
    EXPECT_GT(UInt128(2, 0), UInt128(1, all_ones));
    EXPECT_EQ(UInt128(5, 6), UInt128(5, 6));
    EXPECT_NE(UInt128(5, 6), UInt128(6, 5));
}

}  // namespace
}  // namespace platform
