/*
 * Carries settings for a PDF's information dictionary, catalog and outline tree into dictionaries
 * that the registry owns. A wrapper starts with no dictionary, so AttachDictionary has to come
 * before any setter or StoreLinks. The catalog setters share two helpers: one changes a name where
 * it stands, the other finds or makes the ViewerPreferences dictionary. Outline entries hold their
 * links, title and count as plain members until StoreLinks, called on the root, walks the tree and
 * writes them.
 */
#include "pdf/PdfWrappers.h"

#include "common/Errors.h"

#include <array>

void TPdfDictionaryWrapper::PutNameEntries(TPdfDictionary& dictionary, std::span<const TPDF_STR_TBL> table)
{
    for (const TPDF_STR_TBL& row : table)
        dictionary.Put(row.Key, std::make_unique<TPdfName>(std::string(row.Value)));
}

void TPdfDictionaryWrapper::PutNumberEntries(TPdfDictionary& dictionary, std::span<const TPDF_INT_TBL> table)
{
    for (const TPDF_INT_TBL& row : table)
        dictionary.Put(row.Key, std::make_unique<TPdfNumber>(row.Value));
}

// --- TPdfInfo ---

void TPdfInfo::SetAuthor(const std::string& text) { Dictionary()->Put("Author", std::make_unique<TPdfText>(text)); }
void TPdfInfo::SetCreator(const std::string& text) { Dictionary()->Put("Creator", std::make_unique<TPdfText>(text)); }
void TPdfInfo::SetKeywords(const std::string& text) { Dictionary()->Put("Keywords", std::make_unique<TPdfText>(text)); }
void TPdfInfo::SetSubject(const std::string& text) { Dictionary()->Put("Subject", std::make_unique<TPdfText>(text)); }
void TPdfInfo::SetTitle(const std::string& text) { Dictionary()->Put("Title", std::make_unique<TPdfText>(text)); }

void TPdfInfo::SetCreationDate(const PdfDateTime&)
{
    Dictionary()->Put("CreationDate", std::make_unique<TPdfText>(PdfDateText(clock_)));
}

void TPdfInfo::SetModDate(const PdfDateTime&)
{
    Dictionary()->Put("ModDate", std::make_unique<TPdfText>(PdfDateText(clock_)));
}

// --- TPdfCatalog ---

namespace {

// Indexed by the value of TPdfPageMode, so the order must follow the enum: pmUseThumbs is 2 and
// picks "UseThumbs". The lookups do not check the range.
constexpr std::array<std::string_view, 4> kPageModeNames = {"UseNone", "UseOutlines", "UseThumbs", "FullScreen"};
constexpr std::array<std::string_view, 4> kPageLayoutNames = {"SinglePage", "OneColumn", "TwoColumnLeft",
                                                              "TwoColumnRight"};
// The position doubles as the TPdfViewerPreference value: vpFitWindow is 3, and so is the index of
// "FitWindow".
constexpr std::array<std::string_view, 5> kViewerPreferenceKeys = {"HideToolbar", "HideMenubar", "HideWindowUI",
                                                                   "FitWindow", "CenterWindow"};

}

// A name already present keeps its object and only gets a new value; an object is added only when
// the lookup finds none.
void TPdfCatalog::setNameInPlace(std::string_view key, std::string_view value)
{
    if (TPdfName* name = Dictionary()->LookupName(key))
        name->setValue(std::string(value));
    else
        Dictionary()->Put(key, std::make_unique<TPdfName>(std::string(value)));
}

void TPdfCatalog::SetPageMode(TPdfPageMode mode)
{
    setNameInPlace("PageMode", kPageModeNames[static_cast<std::size_t>(mode)]);
}

void TPdfCatalog::SetPageLayout(TPdfPageLayout layout)
{
    setNameInPlace("PageLayout", kPageLayoutNames[static_cast<std::size_t>(layout)]);
}

TPdfDictionary& TPdfCatalog::viewerPreferences()
{
    if (TPdfDictionary* preferences = Dictionary()->LookupDictionary("ViewerPreferences"))
        return *preferences;
    return *Dictionary()->Put("ViewerPreferences", std::make_unique<TPdfDictionary>(Dictionary()->Registry()));
}

void TPdfCatalog::SetNonFullScreenPageMode(TPdfPageMode mode)
{
    TPdfDictionary& preferences = viewerPreferences();
    // UseNone is PDF's default for this key and FullScreen is not one of its values, so either
    // mode removes the entry.
    if (mode == TPdfPageMode::pmUseNone || mode == TPdfPageMode::pmFullScreen) {
        preferences.Delete("NonFullScreenPageMode");
        return;
    }
    const std::string value(kPageModeNames[static_cast<std::size_t>(mode)]);
    if (TPdfName* name = preferences.LookupName("NonFullScreenPageMode"))
        name->setValue(value);
    else
        preferences.Put("NonFullScreenPageMode", std::make_unique<TPdfName>(value));
}

void TPdfCatalog::SetViewerPreference(const TPdfViewerPreferences& preferences)
{
    // An empty set is no reason to create the dictionary; if one exists, the loop below still runs
    // to clear its flags.
    if (preferences.empty() && !Dictionary()->LookupDictionary("ViewerPreferences"))
        return;
    TPdfDictionary& dictionary = viewerPreferences();
    // An absent key means false. With {vpFitWindow}, FitWindow becomes true and the other four
    // keys are deleted, while NonFullScreenPageMode is left as it was.
    for (std::size_t i = 0; i < kViewerPreferenceKeys.size(); ++i) {
        if (preferences.count(static_cast<TPdfViewerPreference>(i)))
            dictionary.Put(kViewerPreferenceKeys[i], std::make_unique<TPdfBoolean>(true));
        else
            dictionary.Delete(kViewerPreferenceKeys[i]);
    }
}

void TPdfCatalog::AttachPageTree(TPdfDictionary& node)
{
    // A node of another type is ignored without an error, and the catalog keeps the entry it had.
    if (node.TypeOf() == "Pages")
        Dictionary()->Put("Pages", node);
}

void TPdfCatalog::FinishOpenAction()
{
    Dictionary()->Delete("OpenAction");
}

// --- Outlines ---

TPdfOutlineEntry::TPdfOutlineEntry(TPdfOutlineEntry* parent)
{
    if (!parent)
        throw Exception("CreateEntry --invalid parent.");
    // Only the upward link and the document are set. The parent's First, Last and Count and the
    // sibling links stay untouched, so whoever creates the entry has to set them.
    Parent = parent;
    Doc = parent->Doc;
}

TPdfOutlineEntry::TPdfOutlineEntry(TPdfDoc* doc) : Doc(doc) {}

void TPdfOutlineEntry::putCount()
{
    // The sign tells a viewer whether the entry is shown expanded: a Count of 3 is written as 3
    // when opened and as -3 when closed.
    Dictionary()->Put("Count", std::make_unique<TPdfNumber>(Opened ? Count : -Count));
}

// Recursion follows First and Next only; Last and Prev are written as references but not entered,
// so each entry is visited once. For A with child A1 and sibling B the order is A, A1, B. Each
// linked entry must already have its dictionary attached, because it is dereferenced here.
void TPdfOutlineEntry::StoreLinks()
{
    TPdfDictionary& dictionary = *Dictionary();
    putCount();
    dictionary.Put("Title", std::make_unique<TPdfText>(Title));
    if (First) {
        dictionary.Put("First", *First->Dictionary());
        First->StoreLinks();
    }
    if (Last)
        dictionary.Put("Last", *Last->Dictionary());
    if (Prev)
        dictionary.Put("Prev", *Prev->Dictionary());
    if (Next) {
        dictionary.Put("Next", *Next->Dictionary());
        Next->StoreLinks();
    }
}

TPdfOutlineRoot::TPdfOutlineRoot(TPdfDoc* doc) : TPdfOutlineEntry(doc)
{
    Opened = true;
}

// The root starts the walk and writes neither a title nor siblings of its own.
void TPdfOutlineRoot::StoreLinks()
{
    TPdfDictionary& dictionary = *Dictionary();
    putCount();
    if (First) {
        dictionary.Put("First", *First->Dictionary());
        First->StoreLinks();
    }
    if (Last)
        dictionary.Put("Last", *Last->Dictionary());
}
