// Half-to-even rounding, the one rounding of every measure printed.
#include "common/Rounding.h"

#include <gtest/gtest.h>

TEST(Rounding, RoundsHalvesToEven)
{
    const struct {
        long double value;
        long long expected;
    } cases[] = {
        {2.5L, 2}, {3.5L, 4}, {0.5L, 0}, {-2.5L, -2}, {2.4999L, 2}, {2.5001L, 3}, {1356.24L, 1356},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << double(c.value);
}
