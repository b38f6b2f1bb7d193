/*
 * Carries file names between bytes and text so that bytes outside valid UTF-8 survive the round
 * trip. nameOfPath copies valid runs and maps each other byte to a lone low surrogate; pathOf
 * finds those units and puts the bytes back. This stays unambiguous because validSequence rejects
 * encoded surrogates, so valid text cannot produce a lone one.
 */
#include "imaging/FileNames.h"

#include <cstdint>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at the start of those bytes, 0 when
// there is none (overlong forms, surrogates and code points past U+10FFFF
// are not valid).
std::size_t validSequence(const unsigned char* bytes, std::size_t left)
{
    // Read without a check: the caller must have at least one byte left.
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint32_t low = 0;
    std::uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        // low is the smallest code that needs this length. C0 AF decodes to 0x2F, below 0x80, and
        // is refused as overlong.
        length = 2, low = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, low = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, low = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString nameOfPath(const std::string& path)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(path.data());
    QString name;
    name.reserve(qsizetype(path.size()));
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t run = i;
        while (run < path.size()) {
            const std::size_t length = validSequence(bytes + run, path.size() - run);
            if (length == 0)
                break;
            run += length;
        }
        name += QString::fromUtf8(path.data() + i, qsizetype(run - i));
        // Byte E9 becomes U+DCE9. Only one byte is consumed, since the next may start a valid
        // sequence.
        if (run < path.size())
            name += QChar(char16_t(kEscapeBase + bytes[run++]));
        i = run;
    }
    return name;
}

std::string pathOf(const QString& name)
{
    std::string path;
    path.reserve(std::size_t(name.size()));
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        path += name.mid(start, end - start).toUtf8().toStdString();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name.at(i).unicode();
        // Bytes below 0x80 are valid on their own, hence the lower bound. A unit after a high
        // surrogate is half of a pair, such as D83D DCA9, and must stay with it.
        const bool lone = unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF
                          && (i == 0 || !name.at(i - 1).isHighSurrogate());
        if (!lone)
            continue;
        flush(i);
        path += char(unit - kEscapeBase);
        start = i + 1;
    }
    flush(name.size());
    return path;
}
