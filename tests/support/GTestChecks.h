#pragma once

#include "tests/support/Check.h"

#include <gtest/gtest.h>

// A check as GoogleTest sees it, diagnostic included.
inline ::testing::AssertionResult asAssertion(const Check& check)
{
    if (check.passed)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << check.diagnostic;
}

#define EXPECT_CHECK(check) EXPECT_TRUE(asAssertion(check))
#define ASSERT_CHECK(check) ASSERT_TRUE(asAssertion(check))
