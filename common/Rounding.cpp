#include "common/Rounding.h"

#include <cfenv>
#include <cmath>

long long roundHalfEven(long double value)
{
    // llrint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; make it explicit for this one call.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const long long result = std::llrint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return result;
}
