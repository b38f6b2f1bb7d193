#pragma once

#include <string>

// The outcome of a check made by the support library: it passed, or it says
// in words what was found instead. Each test framework reports it with its
// own macros (GTestChecks.h, QtTestChecks.h).
struct Check {
    bool passed = true;
    std::string diagnostic;

    static Check pass() { return {}; }
    static Check fail(std::string diagnostic) { return {false, std::move(diagnostic)}; }

    // Takes in the failure of another check, keeping both diagnostics.
    Check& operator+=(const Check& other)
    {
        if (!other.passed) {
            diagnostic += diagnostic.empty() ? other.diagnostic : "; " + other.diagnostic;
            passed = false;
        }
        return *this;
    }
};
