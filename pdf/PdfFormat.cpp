/*
 * Turns numbers, names, strings and dates into the text that PDF objects are made of. Numbers go
 * through std::to_chars, which ignores the locale, and formatReal also finishes the work of
 * FormatCoordinate. Names and literal strings are escaped byte by byte, while textStringOfUtf8
 * only re-encodes its input, so its result still has to pass through formatText. Dates come from a
 * replaceable clock that falls back to the machine's local time.
 */
#include "pdf/PdfFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

std::string formatInteger(std::int64_t value)
{
    // The longest value, the 64-bit minimum, takes 20 characters. to_chars writes no terminating
    // zero, so the string ends at result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatReal(double value)
{
    // Nothing sensible can be written for these; a zero keeps the file valid.
    if (!std::isfinite(value) || value == 0.0)
        return "0";
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

std::string FormatCoordinate(float value)
{
    // Adding a half before the cast drops the fraction rounds positive values: 1.237 gives 123.7 +
    // 0.5 = 124.2, then 124, written "1.24".
    const long double scaled = static_cast<long double>(value) * 100.0L + 0.5L;
    // Values beyond the 64-bit range are pinned to its ends.
    constexpr long double kLimit = 9.2e18L;
    std::int64_t hundredths = 0;
    // NaN is tested first because it fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(scaled))
        hundredths = 0;
    else if (scaled >= kLimit)
        hundredths = static_cast<std::int64_t>(kLimit);
    else if (scaled <= -kLimit)
        hundredths = -static_cast<std::int64_t>(kLimit);
    else
        hundredths = static_cast<std::int64_t>(scaled);
    return formatReal(static_cast<double>(static_cast<long double>(hundredths) / 100.0L));
}

namespace {

bool needsNameEscape(unsigned char byte)
{
    if (byte < 0x21 || byte > 0x7E)
        return true;
    // "#" is in the list because it introduces an escape; left plain, it would make the name read
    // back differently.
    switch (byte) {
    case '#': case '%': case '(': case ')': case '/': case '<': case '>':
    case '[': case ']': case '{': case '}':
        return true;
    default:
        return false;
    }
}

}

std::string formatName(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() + 1);
    out += '/';
    for (const char c : value) {
        // The unsigned byte keeps values above 0x7F from turning into negative indexes of kHex. A
        // blank, 0x20, becomes "#20", so "A B" is written "/A#20B".
        const auto byte = static_cast<unsigned char>(c);
        if (needsNameEscape(byte)) {
            out += '#';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string formatText(std::string_view value)
{
    std::string out;
    out.reserve(value.size() + 2);
    out += '(';
    for (const char c : value) {
        // Parentheses are escaped even when balanced, so "a(b)" becomes "(a\(b\))". Bytes without
        // a case here, zero and those above 0x7F included, pass unchanged.
        switch (c) {
        case '(': out += "\\("; break;
        case ')': out += "\\)"; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default: out += c; break;
        }
    }
    out += ')';
    return out;
}

std::string textStringOfUtf8(std::string_view utf8)
{
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    std::string out = "\xFE\xFF";
    const auto unit = [&out](std::uint32_t u) {
        out += static_cast<char>(u >> 8);
        out += static_cast<char>(u & 0xFF);
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The number of continuation bytes expected after the lead; -1 marks a byte that cannot
        // start a sequence, such as a stray 0x80 or the overlong leads 0xC0 and 0xC1.
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
        std::uint32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        bool valid = extra >= 0 && i + std::size_t(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + std::size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code each length may carry, indexed by extra. E0 80 80 decodes to 0, below
        // 0x800, and is refused as overlong; surrogate codes are refused too.
        const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (valid && extra > 0 && (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)))
            valid = false;
        if (!valid) {
            // Only one byte is skipped, so decoding can pick up again at a valid character right
            // behind the bad byte.
            unit(0xFFFD);
            ++i;
            continue;
        }
        // Codes above 0xFFFF need a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives
        // D83D and DE00.
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
        i += std::size_t(extra) + 1;
    }
    return out;
}

PdfDateTime localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

namespace {

void appendDigits(std::string& out, int value, int width)
{
    // Pads but never cuts: 7 at width 2 gives "07", while a longer number keeps its digits.
    // Negative values count as zero.
    std::string digits = formatInteger(value < 0 ? 0 : value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

}

std::string PdfDateText(const PdfClock& clock)
{
    // The clock is read once so that all six fields belong to the same moment; an empty clock
    // would throw if called.
    const PdfDateTime now = clock ? clock() : localNow();
    std::string out = "D:";
    appendDigits(out, now.year, 4);
    appendDigits(out, now.month, 2);
    appendDigits(out, now.day, 2);
    appendDigits(out, now.hour, 2);
    appendDigits(out, now.minute, 2);
    appendDigits(out, now.second, 2);
    return out;
}

std::string PdfDateText()
{
    return PdfDateText(localNow);
}
