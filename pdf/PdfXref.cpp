/*
 * Keeps the numbered objects of a PDF and writes the fixed parts around them: header,
 * cross-reference table and trailer. AddObject takes ownership and gives out numbers. Before the
 * table is written, the byte offsets must have been filled in through EntryAt; the trailer
 * likewise needs its Size and XrefAddress set first.
 */
#include "pdf/PdfXref.h"

#include "common/Errors.h"
#include "pdf/PdfFormat.h"

TPdfXref::TPdfXref()
{
    // The free entry takes index 0, so an object's number equals its index and the first one added
    // gets 1.
    entries_.push_back(TPdfXrefEntry{"f", -1, 65535, nullptr});
}

TPdfObject* TPdfXref::AddObject(std::unique_ptr<TPdfObject> object)
{
    if (!object || object->ObjectKind() != PdfObjectKind::okDirect) {
        // An indirect object is not ours to free: it belongs to the registry.
        if (object && object->ObjectKind() == PdfObjectKind::okIndirect)
            (void)object.release();
        throw EPdfInvalidOperation("AddObject --wrong object type.");
    }
    TPdfObject* added = object.get();
    const std::int32_t generation = object->GenerationNumber();
    entries_.push_back(TPdfXrefEntry{"n", -1, generation, std::move(object)});
    added->AssignNumber(static_cast<std::int32_t>(entries_.size() - 1));
    return added;
}

TPdfObject* TPdfXref::ObjectAt(std::int32_t number) const
{
    // Number 0 also gives null, since the free entry holds no object.
    if (number < 0 || static_cast<std::size_t>(number) >= entries_.size())
        return nullptr;
    return entries_[static_cast<std::size_t>(number)].Value.get();
}

namespace {

// Leading zeros up to the width; negatives count as 0; wider numbers whole.
std::string padded(std::int64_t value, std::size_t width)
{
    std::string digits = formatInteger(value < 0 ? 0 : value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

}

void TPdfXref::WriteTo(PdfOutput& out) const
{
    std::string text = "xref\r\n0 " + formatInteger(EntryCount()) + "\r\n";
    // A line is 10 + 1 + 5 + 1 + 1 + 2 = 20 bytes, the fixed length PDF readers rely on to seek.
    // Offset 17 becomes "0000000017 00000 n" and the line end; an offset still at -1 is written as
    // zeros.
    text.reserve(text.size() + entries_.size() * 20);
    for (const TPdfXrefEntry& entry : entries_) {
        text += padded(entry.ByteOffset, 10);
        text += ' ';
        text += padded(entry.GenerationNumber, 5);
        text += ' ';
        text += entry.EntryType;
        text += "\r\n";
    }
    out.write(text);
}

void TPdfHeader::WriteTo(PdfOutput& out) const
{
    out.write("%PDF-1.2 \r\n");
}

TPdfTrailer::TPdfTrailer(TPdfObjectMgr* registry) : attributes_(registry)
{
    // A placeholder: 0 is what gets written unless the caller puts the real count through
    // Attributes().
    attributes_.Put("Size", std::make_unique<TPdfNumber>(0));
}

void TPdfTrailer::WriteTo(PdfOutput& out)
{
    out.write("trailer\r\n");
    attributes_.WriteTo(out);
    out.write("\r\nstartxref\r\n" + formatInteger(XrefAddress) + "\r\n%%EOF\r\n");
}
