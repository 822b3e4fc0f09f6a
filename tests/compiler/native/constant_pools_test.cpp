/*
 * Adds many distinct numbers to a pool, then asks for each again: both times the index must be the
 * one-based place of its first addition.
 */
#include "tools/compiler/native/constant_pools.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Numbers cross many growths of their tables, and each keeps the index it
// was first given; equal bit patterns share one, -0 and 0 do not.
TEST(ConstantPools, EveryNumberKeepsItsFirstIndexAcrossGrowths) {
    native::ConstantPools pools;
    std::vector<double> doubles = {0.0, -0.0, std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(), std::bit_cast<double>(std::uint64_t{1})};
    // Steps of 0.25 are exact in a double, so all 199999 values differ from each other and from
    // the special ones above.
    for (int i = 1; i < 200000; ++i) doubles.push_back(i * 0.25 + 1000.0);
    std::vector<std::int32_t> ints = {0, -1, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max()};
    // The largest, 99999 * 7919 = 791892081, still fits in 32 signed bits.
    for (int i = 1; i < 100000; ++i) ints.push_back(i * 7919);

    for (std::size_t i = 0; i < doubles.size(); ++i) ASSERT_EQ(pools.Double(doubles[i]), i + 1) << doubles[i];
    for (std::size_t i = 0; i < ints.size(); ++i) ASSERT_EQ(pools.Int(ints[i]), i + 1) << ints[i];
    // Asked again after all growths: a lost entry would get a new index past the end.
    for (std::size_t i = doubles.size(); i-- > 0;) ASSERT_EQ(pools.Double(doubles[i]), i + 1) << doubles[i];
    for (std::size_t i = ints.size(); i-- > 0;) ASSERT_EQ(pools.Int(ints[i]), i + 1) << ints[i];

    ASSERT_EQ(pools.Doubles().size(), doubles.size());
    // -0.0 equals 0.0 and a NaN equals nothing, so == could not check these two.
    EXPECT_TRUE(std::signbit(pools.Doubles()[1]));
    EXPECT_TRUE(std::isnan(pools.Doubles()[2]));
    EXPECT_EQ(pools.Ints(), ints);
}

}  // namespace
