#pragma once

#include "pdf/PdfFormat.h"
#include "pdf/PdfTypes.h"

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

class TPdfDoc;

enum class TPdfPageMode : std::uint8_t { pmUseNone, pmUseOutlines, pmUseThumbs, pmFullScreen };
enum class TPdfPageLayout : std::uint8_t { plSinglePage, plOneColumn, plTwoColumnLeft, plTwoColumnRight };
enum class TPdfViewerPreference : std::uint8_t {
    vpHideToolbar, vpHideMenubar, vpHideWindowUI, vpFitWindow, vpCenterWindow
};
using TPdfViewerPreferences = std::set<TPdfViewerPreference>;
enum class TPdfCompressionMethod : std::uint8_t { cmNone };

// Rows of the dictionary templates: a value put as a name, or as a number.
struct TPDF_STR_TBL {
    std::string_view Key;
    std::string_view Value;
};
struct TPDF_INT_TBL {
    std::string_view Key;
    std::int32_t Value;
};

// A front over a dictionary that the registry owns.
class TPdfDictionaryWrapper {
public:
    virtual ~TPdfDictionaryWrapper() = default;
    TPdfDictionaryWrapper(const TPdfDictionaryWrapper&) = delete;
    TPdfDictionaryWrapper& operator=(const TPdfDictionaryWrapper&) = delete;

    virtual void AttachDictionary(TPdfDictionary* dictionary) { dictionary_ = dictionary; }
    TPdfDictionary* Dictionary() const { return dictionary_; }

    static void PutNameEntries(TPdfDictionary& dictionary, std::span<const TPDF_STR_TBL> table);
    static void PutNumberEntries(TPdfDictionary& dictionary, std::span<const TPDF_INT_TBL> table);

protected:
    TPdfDictionaryWrapper() = default;

private:
    TPdfDictionary* dictionary_ = nullptr;
};

// The information dictionary. The dates are the clock's time when set.
class TPdfInfo : public TPdfDictionaryWrapper {
public:
    explicit TPdfInfo(PdfClock clock) : clock_(std::move(clock)) {}

    void SetAuthor(const std::string& text);
    void SetCreator(const std::string& text);
    void SetKeywords(const std::string& text);
    void SetSubject(const std::string& text);
    void SetTitle(const std::string& text);
    // The given date is not used: the text is made from the clock.
    void SetCreationDate(const PdfDateTime& date = {});
    void SetModDate(const PdfDateTime& date = {});

private:
    PdfClock clock_;
};

class TPdfCatalog : public TPdfDictionaryWrapper {
public:
    void SetPageMode(TPdfPageMode mode);
    void SetPageLayout(TPdfPageLayout layout);
    void SetNonFullScreenPageMode(TPdfPageMode mode);
    void SetViewerPreference(const TPdfViewerPreferences& preferences);
    void AttachPageTree(TPdfDictionary& node);
    // No opening destination is ever set, so "OpenAction" goes.
    void FinishOpenAction();

private:
    void setNameInPlace(std::string_view key, std::string_view value);
    TPdfDictionary& viewerPreferences();
};

// Something of the report layer that an outline entry keeps for it.
class PdfOutlineReference {
public:
    virtual ~PdfOutlineReference() = default;
};

class TPdfOutlineEntry : public TPdfDictionaryWrapper {
public:
    // Fails when there is no parent.
    explicit TPdfOutlineEntry(TPdfOutlineEntry* parent);

    TPdfOutlineEntry* Parent = nullptr;
    TPdfOutlineEntry* Next = nullptr;
    TPdfOutlineEntry* Prev = nullptr;
    TPdfOutlineEntry* First = nullptr;
    TPdfOutlineEntry* Last = nullptr;
    TPdfDoc* Doc = nullptr;
    std::string Title;
    bool Opened = false;
    std::int32_t Count = 0;
    std::unique_ptr<PdfOutlineReference> Reference;

    // Fills the dictionary just before the document is saved.
    virtual void StoreLinks();

protected:
    explicit TPdfOutlineEntry(TPdfDoc* doc);
    void putCount();
};

class TPdfOutlineRoot : public TPdfOutlineEntry {
public:
    explicit TPdfOutlineRoot(TPdfDoc* doc);
    void StoreLinks() override;
};
