/*
 * Builds a PDF document in memory and writes it out. StartDocument creates the cross-reference
 * table, which owns the indirect objects, then the catalog, information dictionary and page tree;
 * AddPage hangs pages on that tree and points the canvas at the newest. Fonts and XObjects are
 * kept in document-wide lists, where the canvas finds them by name. SaveToStream needs an open
 * document with a selected page and records each object's offset as it writes. ReleaseDocument
 * returns everything to the closed state and also runs at the start of StartDocument and on
 * destruction.
 */
#include "pdf/PdfDoc.h"

#include "common/Errors.h"
#include "pdf/PdfFonts.h"

TPdfDoc::TPdfDoc() : canvas_(std::make_unique<TPdfCanvas>(this)) {}

TPdfDoc::~TPdfDoc()
{
    ReleaseDocument();
}

// Fonts, wrappers and the XObject list refer to objects owned by the cross-reference table, so
// they go before it. The raw pointers are then cleared because their targets are gone. Calling it
// on a closed document does nothing harmful, as StartDocument relies on.
void TPdfDoc::ReleaseDocument()
{
    xobjects_.reset();
    while (!fonts_.empty())
        fonts_.pop_back();
    while (!wrappers_.empty())
        wrappers_.pop_back();
    xref_.reset();
    header_.reset();
    trailer_.reset();
    root_ = nullptr;
    info_ = nullptr;
    outlineRoot_ = nullptr;
    pageTree_ = nullptr;
    isOpen_ = false;
    if (canvas_)
        canvas_->reset();
}

void TPdfDoc::StartDocument()
{
    ReleaseDocument();
    // Comes first because the trailer, arrays and dictionaries below are built with a pointer to
    // it.
    xref_ = std::make_unique<TPdfXref>();
    TPdfXref* xref = xref_.get();
    header_ = std::make_unique<TPdfHeader>();
    trailer_ = std::make_unique<TPdfTrailer>(xref);
    xobjects_ = std::make_unique<TPdfArray>(xref);

    auto* catalog = xref->add(std::make_unique<TPdfDictionary>(xref));
    catalog->Put("Type", std::make_unique<TPdfName>("Catalog"));
    trailer_->Attributes().Put("Root", *catalog);
    auto root = std::make_unique<TPdfCatalog>();
    root->AttachDictionary(catalog);
    // The wrapper is owned by wrappers_; root_ is a plain pointer into it, as are outlineRoot_ and
    // info_ for theirs, valid until ReleaseDocument.
    root_ = root.get();
    wrappers_.push_back(std::move(root));

    // Read while the document is being started, so the flag has to be set before StartDocument;
    // otherwise GetOutlineRoot throws for this document.
    if (UseOutlines) {
        auto outline = std::make_unique<TPdfOutlineRoot>(this);
        auto* dictionary = xref->add(std::make_unique<TPdfDictionary>(xref));
        dictionary->Put("Type", std::make_unique<TPdfName>("Outlines"));
        outline->AttachDictionary(dictionary);
        outlineRoot_ = outline.get();
        wrappers_.push_back(std::move(outline));
        catalog->Put("Outlines", *dictionary);
    }

    auto* information = xref->add(std::make_unique<TPdfDictionary>(xref));
    information->Put("Producer", std::make_unique<TPdfText>("Marevint version 0.9"));
    trailer_->Attributes().Put("Info", *information);
    auto info = std::make_unique<TPdfInfo>(clock_);
    info->AttachDictionary(information);
    info_ = info.get();
    wrappers_.push_back(std::move(info));
    // Comes after AttachDictionary, since the date is stored in the attached dictionary.
    info_->SetCreationDate();

    auto* pages = xref->add(std::make_unique<TPdfDictionary>(xref));
    pages->Put("Type", std::make_unique<TPdfName>("Pages"));
    pages->Put("Kids", std::make_unique<TPdfArray>(xref));
    pages->Put("Count", std::make_unique<TPdfNumber>(0));
    pageTree_ = pages;
    root_->AttachPageTree(*pageTree_);

    // Set last, so that if a step above throws, the getters and SaveToStream still treat the
    // document as closed.
    isOpen_ = true;
}

TPdfCanvas* TPdfDoc::GetCanvas() const
{
    if (!isOpen_)
        throw EPdfInvalidOperation("GetCanvas --Document is null");
    return canvas_.get();
}

TPdfInfo* TPdfDoc::GetInfo() const
{
    if (!isOpen_)
        throw EPdfInvalidOperation("GetInfo --this method can not use this state..");
    return info_;
}

TPdfCatalog* TPdfDoc::GetRoot() const
{
    if (!isOpen_)
        throw EPdfInvalidOperation("GetRoot --this method can not use this state..");
    return root_;
}

TPdfOutlineRoot* TPdfDoc::GetOutlineRoot() const
{
    if (!isOpen_)
        throw EPdfInvalidOperation("GetOutlineRoot --document is null..");
    if (!outlineRoot_)
        throw EPdfInvalidOperation("GetOutlineRoot --not use outline mode..");
    return outlineRoot_;
}

// Adds the page directly under the single root node, so the tree stays flat, and makes it the
// canvas's current page.
void TPdfDoc::AddPage()
{
    if (!pageTree_)
        throw EPdfInvalidOperation("AddPage --current pages null.");
    TPdfXref* xref = xref_.get();
    auto* page = xref->add(std::make_unique<TPdfDictionary>(xref));
    TPdfArray* kids = pageTree_->LookupArray("Kids");
    kids->Append(*page);
    // Taken from the length of Kids rather than counted up, so the two can't drift apart.
    pageTree_->LookupNumber("Count")->setValue(kids->Count());

    page->Put("Type", std::make_unique<TPdfName>("Page"));
    page->Put("Parent", *pageTree_);
    // The page size is read here, so a change to NewPageWidth or NewPageHeight affects pages added
    // later. The defaults give 0 0 596 842.
    page->Put("MediaBox", std::make_unique<TPdfArray>(xref, std::initializer_list<std::int32_t>{
                                                                0, 0, NewPageWidth, NewPageHeight}));
    auto* resources = page->Put("Resources", std::make_unique<TPdfDictionary>(xref));
    resources->Put("Font", std::make_unique<TPdfDictionary>(xref));
    resources->Put("XObject", std::make_unique<TPdfDictionary>(xref));
    auto* procSet = resources->Put("ProcSet", std::make_unique<TPdfArray>(xref));
    for (const char* name : {"PDF", "Text", "ImageC"})
        procSet->Append(std::make_unique<TPdfName>(name));
    auto* contents = xref->add(std::make_unique<TPdfStream>(xref));
    page->Put("Contents", *contents);

    // Has to be last: SelectPage looks up Contents and, for a new page, selects Arial, which needs
    // the Font dictionary under Resources.
    canvas_->SelectPage(page);
}

// Returns the font already made under this name, or makes it. The comparison here is exact while
// FindFontClass ignores case, so "Arial" and "arial" become two fonts with separate keys.
TPdfFont* TPdfDoc::GetFont(const std::string& name)
{
    if (!isOpen_)
        throw EPdfInvalidOperation("GetFont --document is null.");
    for (const auto& font : fonts_)
        if (font->FontName() == name)
            return font.get();
    return CreateFont(name);
}

TPdfFont* TPdfDoc::CreateFont(const std::string& name)
{
    const auto* fontClass = FindFontClass(name);
    if (!fontClass)
        throw Exception("CreateFont --InvalidFontName:" + name);
    std::unique_ptr<TPdfFont> font = fontClass->make(xref_.get(), name);
    // The key is the list size before the font is added, so the first font is F0 and the second
    // F1. Keys stay unique because fonts leave the list only when the document is released.
    font->Dictionary()->Put("Name", std::make_unique<TPdfName>("F" + std::to_string(fonts_.size())));
    fonts_.push_back(std::move(font));
    return fonts_.back().get();
}

namespace {

// Gives null for a null object as well as for one that isn't a stream, so callers need one test
// for both.
TPdfDictionary* attributesOf(TPdfObject* object)
{
    auto* stream = dynamic_cast<TPdfStream*>(object);
    return stream ? &stream->Attributes() : nullptr;
}

}

void TPdfDoc::RegisterXObject(std::unique_ptr<TPdfObject> object, const std::string& name)
{
    // A registered object belongs to the registry, not to the caller.
    TPdfObject* xobject = object.get();
    // The pointer lets go before the checks, so that a throw below can't delete an object the
    // registry owns.
    if (xobject && xobject->ObjectKind() == PdfObjectKind::okIndirect)
        (void)object.release();
    if (!xobject)
        throw EPdfInvalidValue("RegisterXObject --AObject is null");
    TPdfDictionary* attributes = attributesOf(xobject);
    if (!attributes || attributes->TypeOf() != "XObject")
        throw EPdfInvalidValue("RegisterXObject --not XObject");
    // Still set only for a direct object; an indirect one was let go above and is already in the
    // table.
    if (object)
        xref_->AddObject(std::move(object));
    listXObject(*xobject, *attributes, name);
}

// The "Name" entry doubles as the mark that an object is listed, and it is what FindXObject
// searches by. An object that has one keeps it, and the name passed in is ignored.
void TPdfDoc::listXObject(TPdfObject& xobject, TPdfDictionary& attributes, const std::string& name)
{
    if (attributes.Lookup("Name"))
        return;
    if (FindXObject(name))
        throw EPdfInvalidValue("RegisterXObject --dupulicate name: " + name);
    xobjects_->Append(xobject);
    attributes.Put("Name", std::make_unique<TPdfName>(name));
}

void TPdfDoc::AddImage(const std::string& name, std::unique_ptr<TPdfObject> image)
{
    TPdfObject* raw = image.get();
    if (raw && raw->ObjectKind() == PdfObjectKind::okIndirect)
        (void)image.release();
    // Tested before the table takes the image, so a duplicate name leaves the document unchanged
    // and a direct image is freed with the parameter.
    if (FindXObject(name))
        throw Exception("AddImage --the image named " + name + " is already exists..");
    TPdfDictionary* attributes = attributesOf(raw);
    const TPdfName* subtype = attributes ? attributes->LookupName("Subtype") : nullptr;
    if (!attributes || attributes->TypeOf() != "XObject" || !subtype || subtype->Value() != "Image")
        throw Exception("AddImage --the image is not valid TPdfImage..");
    // Reached with an empty pointer when the image was already indirect, so AddImage refuses
    // those, unlike RegisterXObject.
    if (!image)
        throw EPdfInvalidOperation("AddObject --wrong object type.");
    // From here on the cross-reference table owns the image; it is listed by reference.
    xref_->AddObject(std::move(image));
    listXObject(*raw, *attributes, name);
}

// Searches the list in order and returns null when no name matches or no document has been
// started. The cast holds because attributesOf gives attributes for streams alone.
TPdfStream* TPdfDoc::FindXObject(const std::string& name) const
{
    if (!xobjects_)
        return nullptr;
    for (int i = 0; i < xobjects_->Count(); ++i) {
        TPdfDictionary* attributes = attributesOf(xobjects_->ItemAt(i));
        const TPdfName* value = attributes ? attributes->LookupName("Name") : nullptr;
        if (value && value->Value() == name)
            return static_cast<TPdfStream*>(xobjects_->ItemAt(i));
    }
    return nullptr;
}

void TPdfDoc::SaveToStream(PdfOutput& out)
{
    if (!isOpen_ || !canvas_->hasPage())
        throw EPdfInvalidOperation("SaveToStream --there is no document to save.");
    // These steps change dictionaries, so they must precede the loop that writes the objects.
    info_->SetModDate();
    root_->FinishOpenAction();
    if (outlineRoot_)
        outlineRoot_->StoreLinks();
    out.rewind();

    header_->WriteTo(out);
    // Starts at 1 because entry 0 of a PDF cross-reference table is the head of the free list and
    // has no object to write.
    for (int i = 1; i < xref_->EntryCount(); ++i) {
        TPdfXrefEntry& entry = xref_->EntryAt(i);
        // Taken before the write, since the table must point at the object's first byte;
        // xref_->WriteTo needs these offsets, so it follows the loop.
        const std::int64_t offset = out.position();
        entry.Value->WriteIndirect(out);
        entry.ByteOffset = offset;
    }

    trailer_->XrefAddress = out.position();
    xref_->WriteTo(out);
    // Size counts entry 0 as well: ten objects give 11. It must be set before the trailer is
    // written.
    trailer_->Attributes().LookupNumber("Size")->setValue(xref_->EntryCount());
    trailer_->WriteTo(out);
}
