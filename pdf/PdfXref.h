#pragma once

#include "pdf/PdfTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One line of the cross-reference table.
struct TPdfXrefEntry {
    std::string EntryType;                // "n" in use, "f" free
    std::int64_t ByteOffset = -1;         // position of the body; -1 until written
    std::int32_t GenerationNumber = 0;
    std::unique_ptr<TPdfObject> Value;    // the registered object, owned
};

// The registry of indirect objects: numbers them in registration order and
// owns them. Entry 0 is the free entry.
class TPdfXref : public TPdfObjectMgr {
public:
    TPdfXref();

    TPdfObject* AddObject(std::unique_ptr<TPdfObject> object) override;
    TPdfObject* ObjectAt(std::int32_t number) const override;

    TPdfXrefEntry& EntryAt(int index) { return entries_.at(static_cast<std::size_t>(index)); }
    int EntryCount() const { return static_cast<int>(entries_.size()); }

    // The table "xref" ... in one write.
    void WriteTo(PdfOutput& out) const;

private:
    std::vector<TPdfXrefEntry> entries_;
};

// The header line "%PDF-1.2 \r\n".
class TPdfHeader {
public:
    void WriteTo(PdfOutput& out) const;
};

class TPdfTrailer {
public:
    explicit TPdfTrailer(TPdfObjectMgr* registry);

    TPdfDictionary& Attributes() { return attributes_; }
    std::int64_t XrefAddress = 0;

    void WriteTo(PdfOutput& out);

private:
    TPdfDictionary attributes_;
};
