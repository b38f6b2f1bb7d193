#pragma once

#include "pdf/PdfCanvas.h"
#include "pdf/PdfFont.h"
#include "pdf/PdfFormat.h"
#include "pdf/PdfTypes.h"
#include "pdf/PdfWrappers.h"
#include "pdf/PdfXref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One PDF document under construction: numbers the objects, keeps the
// catalog, page tree, information dictionary, fonts and image objects, adds
// pages and writes the whole file.
class TPdfDoc {
public:
    TPdfDoc();
    ~TPdfDoc();
    TPdfDoc(const TPdfDoc&) = delete;
    TPdfDoc& operator=(const TPdfDoc&) = delete;

    void StartDocument();
    void ReleaseDocument();

    TPdfCanvas* GetCanvas() const;
    TPdfInfo* GetInfo() const;
    TPdfCatalog* GetRoot() const;
    TPdfOutlineRoot* GetOutlineRoot() const;

    void AddPage();
    TPdfFont* GetFont(const std::string& name);
    TPdfFont* CreateFont(const std::string& name);

    // Both take a direct object over (and free it when they fail before
    // registering it); an object that is already registered stays with the
    // registry.
    void RegisterXObject(std::unique_ptr<TPdfObject> object, const std::string& name);
    void AddImage(const std::string& name, std::unique_ptr<TPdfObject> image);
    TPdfStream* FindXObject(const std::string& name) const;

    void SaveToStream(PdfOutput& out);

    bool IsOpen() const { return isOpen_; }
    TPdfXref* Xref() const { return xref_.get(); }
    TPdfTrailer* Trailer() const { return trailer_.get(); }
    TPdfDictionary* PageTree() const { return pageTree_; }

    std::uint16_t NewPageWidth = 596;
    std::uint16_t NewPageHeight = 842;
    TPdfCompressionMethod CompressionMethod = TPdfCompressionMethod::cmNone;
    bool UseOutlines = false;

    // Where the dates come from; the local clock unless replaced.
    void setClock(PdfClock clock) { clock_ = std::move(clock); }

private:
    // Names an XObject the cross-reference table already holds and lists it
    // among the document's XObjects (once: one that has a name stays as it is).
    void listXObject(TPdfObject& xobject, TPdfDictionary& attributes, const std::string& name);

    TPdfCatalog* root_ = nullptr;
    TPdfDictionary* pageTree_ = nullptr;
    std::unique_ptr<TPdfCanvas> canvas_;
    std::unique_ptr<TPdfHeader> header_;
    std::unique_ptr<TPdfTrailer> trailer_;
    std::unique_ptr<TPdfXref> xref_;
    TPdfInfo* info_ = nullptr;
    bool isOpen_ = false;
    std::vector<std::unique_ptr<TPdfFont>> fonts_;
    std::vector<std::unique_ptr<TPdfDictionaryWrapper>> wrappers_;
    TPdfOutlineRoot* outlineRoot_ = nullptr;
    std::unique_ptr<TPdfArray> xobjects_;
    PdfClock clock_ = localNow;
};
