#pragma once

#include <optional>
#include <string>

// A sheet of paper, portrait, in tenths of a millimetre (the print engine's
// unit). The export and the print lay their pages out on one.
struct Paper {
    int width = 2100;
    int length = 2970;
    bool operator==(const Paper&) const = default;
};

inline constexpr Paper kPaperA4{2100, 2970};
inline constexpr Paper kPaperLetter{2159, 2794};
inline constexpr Paper kPaperA5{1480, 2100};
inline constexpr Paper kPaperLegal{2159, 3556};

// The paper of a --papier name: "a4", "letter", "a5" or "legal" (any case).
std::optional<Paper> paperNamed(const std::string& name);

// A length of paper in page pixels at 96 per inch, rounded to nearest: A4 is
// 794 x 1123.
int paperPixels(int tenthsOfMillimetre);
