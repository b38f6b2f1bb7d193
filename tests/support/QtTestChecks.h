#pragma once

#include "tests/support/Check.h"

#include <QTest>

// Fails the test function with the check's diagnostic.
#define QVERIFY_CHECK(expression)                                      \
    do {                                                               \
        const Check check_ = (expression);                             \
        QVERIFY2(check_.passed, check_.diagnostic.c_str());            \
    } while (false)
