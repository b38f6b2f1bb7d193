#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Number and text forms of the PDF syntax. Nothing here consults the C
// locale: a French session still writes "0.5".

// Plain signed decimal.
std::string formatInteger(std::int64_t value);

// Shortest general form with at most 15 significant digits, always with a
// period: "2", "0.5", "-1.25".
std::string formatReal(double value);

// The number text of page content: rounded to hundredths (half up, toward
// +infinity at the half step for negatives), then in the general form.
std::string FormatCoordinate(float value);

// "/" and the name, with the delimiters, blanks and bytes outside 0x21..0x7E
// as "#" and two upper-case hex digits.
std::string formatName(std::string_view value);

// The literal string form "(...)" with the eight escapes of the syntax.
std::string formatText(std::string_view value);
// The bytes of a PDF text string (a title, an author) for UTF-8 text: the
// text itself when it is all ASCII, else UTF-16BE after the byte-order mark
// FE FF. Malformed sequences become U+FFFD.
std::string textStringOfUtf8(std::string_view utf8);

// A local date and time, broken down.
struct PdfDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Where the document takes the current time from; tests put in a fixed one.
using PdfClock = std::function<PdfDateTime()>;

// The local clock of the machine.
PdfDateTime localNow();

// "D:YYYYMMDDHHMMSS" for the clock's current time.
std::string PdfDateText(const PdfClock& clock);
std::string PdfDateText();
