/*
 * Range checks for margins and grid counts; the count is tested before it divides.
 */
#include "pdf/report/ReportGeometry.h"

bool marginAccepted(int current, int value, int pageWidth)
{
    return value != current && value >= 0 && value < pageWidth / 2;
}

bool gridCountAccepted(int extent, int count)
{
    return count >= 1 && extent / count >= 10;
}
