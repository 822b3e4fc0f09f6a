// How much memory the player's web process may take: a share of the
// machine's memory within bounds, or what the settings hive says when it
// says something usable.

#include "memory_limit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint64_t kGiB = 1ull << 30;

TEST(MemoryLimit, AQuarterOfTheMachinesMemoryWithinBoundsUnlessTheHiveSaysOtherwise) {
    const struct {
        std::uint64_t physical;
        std::optional<std::string> stored;
        std::uint64_t limitMb;
    } cases[] = {
        {24 * kGiB, std::nullopt, 4096},
        {8 * kGiB, std::nullopt, 2048},
        {4 * kGiB, std::nullopt, 1536},
        {0, std::nullopt, 1536},
        {24 * kGiB, std::string("3000\0", 5), 3000},
        {24 * kGiB, std::string("512"), 512},
        {4 * kGiB, std::string("8192\0", 5), 8192},
        {24 * kGiB, std::string("127\0", 4), 4096},
        {24 * kGiB, std::string("128\0", 4), 128},
        {24 * kGiB, std::string(""), 4096},
        {24 * kGiB, std::string("lots\0", 5), 4096},
        {24 * kGiB, std::string("12x\0", 4), 4096},
        {24 * kGiB, std::string("-512\0", 5), 4096},
        {24 * kGiB, std::string(" 512\0", 5), 4096},
        {24 * kGiB, std::string("99999999999999999999999\0", 24), 4096},
    };
    for (const auto& c : cases) {
        const std::optional<std::string_view> stored =
            c.stored ? std::optional<std::string_view>(*c.stored) : std::nullopt;
        EXPECT_EQ(player::MemoryLimitMb(c.physical, stored), c.limitMb)
            << c.physical / kGiB << " GiB, stored " << c.stored.value_or("nothing");
    }
}

}  // namespace
