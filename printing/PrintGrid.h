#pragma once

#include "common/Paper.h"
#include "printing/ReportPrintable.h"

#include <vector>

// The places, on the detail band of a page with 10 mm margins, of a grid of
// square slots, row by row: the space the N-up report keeps around and
// between its slots, and the largest slots that fit the paper, the grid
// centred. Three by four on A4 gives the N-up report's own places.
std::vector<PrintableSize> printGridSlots(const Paper& paper, int columns, int rows);
