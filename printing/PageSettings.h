#pragma once

#include <array>

// The page settings of a report, in units of 0.1 mm. The seven measures are
// stored in this order: bottom margin, length, top margin, width, left
// margin, right margin, column space.
struct PageSettings {
    std::array<long double, 7> Values{100.0L, 2970.0L, 100.0L, 2100.0L, 100.0L, 100.0L, 0.0L};
    bool Portrait = true;
    int Columns = 1;

    long double BottomMargin() const { return Values[0]; }
    long double Length() const { return Values[1]; }
    long double TopMargin() const { return Values[2]; }
    long double Width() const { return Values[3]; }
    long double LeftMargin() const { return Values[4]; }
    long double RightMargin() const { return Values[5]; }
    long double ColumnSpace() const { return Values[6]; }
};

// Settings of the print job.
struct JobSettings {
    int Copies = 1;
    bool Duplex = false;
    bool AllPages = true;
    bool AutomaticBin = true;
};
