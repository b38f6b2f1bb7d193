#pragma once

#include "tests/support/Check.h"

#include <QTest>

// Fails the test function with the check's diagnostic.
#define QVERIFY_CHECK(expression)                                      \
    do {                                                               \
        const Check check_ = (expression);                             \
        QVERIFY2(check_.passed, check_.diagnostic.c_str());            \
    } while (false)

// Skips the test function for want of what the test command starts or builds
// (an X server, a CUPS scheduler, the ThreadSanitizer build); under CI
// (CI=true) it should be there, so the function fails instead.
#define QSKIP_FOR_WANT_OF(reason)                                      \
    do {                                                               \
        if (qEnvironmentVariable("CI") == QLatin1String("true"))       \
            QFAIL(reason);                                             \
        QSKIP(reason);                                                 \
    } while (false)
