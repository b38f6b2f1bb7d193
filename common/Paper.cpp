/*
 * Looks up sheet sizes by name and turns lengths in tenths of a millimetre into page pixels.
 */
#include "common/Paper.h"

#include "common/Rounding.h"

#include <algorithm>
#include <cctype>

std::optional<Paper> paperNamed(const std::string& name)
{
    std::string key = name;
    // Taking unsigned char matters: std::tolower is undefined for negative char values.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (key == "a4")
        return kPaperA4;
    if (key == "letter")
        return kPaperLetter;
    if (key == "a5")
        return kPaperA5;
    if (key == "legal")
        return kPaperLegal;
    return std::nullopt;
}

int paperPixels(int tenthsOfMillimetre)
{
    // 2159 gives exactly 816.
    return static_cast<int>(roundHalfEven(static_cast<long double>(tenthsOfMillimetre) * 96 / 254));
}
