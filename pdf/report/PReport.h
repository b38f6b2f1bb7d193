#pragma once

#include "pdf/PdfFormat.h"
#include "pdf/PdfWrappers.h"

#include <memory>
#include <string>

class TPdfCanvas;
class TPdfDoc;
class TPRPage;

// A date and time as a count of days since 30 December 1899, the fraction
// being the time of day.
using DateTime = double;

DateTime dateTimeFromParts(const PdfDateTime& parts);
PdfDateTime dateTimeToParts(DateTime value);
DateTime localDateTimeNow();

// What panels and items draw through: the canvas of the page being printed.
class TPRCanvas {
public:
    TPdfCanvas* PdfCanvas = nullptr;  // not owned; set by each Print
};

// The report layer's front of an outline entry; the document's entry owns it.
class TPROutlineEntry : public PdfOutlineReference {
public:
    TPdfOutlineEntry* entry() const { return entry_; }

protected:
    explicit TPROutlineEntry(TPdfOutlineEntry* entry) : entry_(entry) {}

private:
    TPdfOutlineEntry* entry_;
};

class TPROutlineRoot : public TPROutlineEntry {
public:
    // Hands itself over to the root, which frees it with the document.
    static TPROutlineRoot* attachTo(TPdfOutlineRoot* root);

private:
    explicit TPROutlineRoot(TPdfOutlineRoot* root) : TPROutlineEntry(root) {}
};

// The report document: opens a PDF document, prints report pages into it, one
// PDF page each, and writes it to FileName.
class TPReport {
public:
    TPReport();
    ~TPReport();
    TPReport(const TPReport&) = delete;
    TPReport& operator=(const TPReport&) = delete;

    const std::string& FileName() const { return fileName_; }
    void setFileName(std::string value) { fileName_ = std::move(value); }
    const std::string& Author() const { return author_; }
    void SetAuthor(std::string value);
    DateTime CreationDate() const { return creationDate_; }
    void SetCreationDate(DateTime value);
    const std::string& Creator() const { return creator_; }
    void SetCreator(std::string value);
    const std::string& Keywords() const { return keywords_; }
    void SetKeywords(std::string value);
    DateTime ModDate() const { return modDate_; }
    void SetModDate(DateTime value);
    const std::string& Subject() const { return subject_; }
    void SetSubject(std::string value);
    const std::string& Title() const { return title_; }
    void SetTitle(std::string value);
    TPdfPageLayout PageLayout() const { return pageLayout_; }
    void SetPageLayout(TPdfPageLayout value);
    TPdfPageMode PageMode() const { return pageMode_; }
    void SetPageMode(TPdfPageMode value);
    TPdfPageMode NonFullScreenPageMode() const { return nonFullScreenPageMode_; }
    // pmFullScreen is stored as pmUseNone.
    void SetNonFullScreenPageMode(TPdfPageMode value);
    TPdfCompressionMethod CompressionMethod() const { return compressionMethod_; }
    void setCompressionMethod(TPdfCompressionMethod value) { compressionMethod_ = value; }
    bool UseOutlines() const { return useOutlines_; }
    void setUseOutlines(bool value);
    const TPdfViewerPreferences& ViewerPreference() const { return viewerPreference_; }
    void SetViewerPreference(TPdfViewerPreferences value);

    // Where the documents take the time of their dates from; the local clock
    // unless replaced (tests fix it).
    void setClock(PdfClock clock) { clock_ = std::move(clock); }

    // Opens a new document, discarding one that is still open.
    void BeginDoc();
    // Adds one page to the open document and prints the report page on it.
    void Print(TPRPage* page);
    // Writes the open document to FileName whole or not at all, and closes it.
    // When the file cannot be written the document stays open.
    void EndDoc();

    bool hasDocument() const { return doc_ != nullptr; }
    TPdfDoc* Doc() const { return doc_.get(); }
    TPRCanvas* Canvas() const { return canvas_.get(); }
    TPROutlineRoot* OutlineRoot() const { return outlineRoot_; }
    int pageCount() const { return pageCount_; }

private:
    void requireClosed(const char* message) const;

    std::string fileName_ = "default.pdf";
    std::string author_;
    DateTime creationDate_;
    std::string creator_;
    std::string keywords_;
    DateTime modDate_ = 0;
    std::string subject_;
    std::string title_;
    TPdfPageLayout pageLayout_ = TPdfPageLayout::plSinglePage;
    TPdfPageMode pageMode_ = TPdfPageMode::pmUseNone;
    TPdfPageMode nonFullScreenPageMode_ = TPdfPageMode::pmUseNone;
    TPdfCompressionMethod compressionMethod_ = TPdfCompressionMethod::cmNone;
    bool useOutlines_ = false;
    TPdfViewerPreferences viewerPreference_;

    PdfClock clock_;
    std::unique_ptr<TPdfDoc> doc_;
    std::unique_ptr<TPRCanvas> canvas_;
    TPROutlineRoot* outlineRoot_ = nullptr;  // owned by the document's outline root
    int pageCount_ = 0;
};
