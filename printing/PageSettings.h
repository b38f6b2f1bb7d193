#pragma once

#include <array>

// The page settings of a report, in units of 0.1 mm. The seven measures are
// stored in this order: bottom margin, length, top margin, width, left
// margin, right margin, column space.
struct PageSettings {
    std::array<long double, 7> values{100.0L, 2970.0L, 100.0L, 2100.0L, 100.0L, 100.0L, 0.0L};
    bool portrait = true;
    int columns = 1;

    long double BottomMargin() const { return values[0]; }
    long double Length() const { return values[1]; }
    long double TopMargin() const { return values[2]; }
    long double Width() const { return values[3]; }
    long double LeftMargin() const { return values[4]; }
    long double RightMargin() const { return values[5]; }
    long double ColumnSpace() const { return values[6]; }
};

// Settings of the print job.
struct JobSettings {
    int copies = 1;
    bool duplex = false;
    bool allPages = true;
    bool automaticBin = true;
};
