/*
 * Builds fixed PDF parts for tests and captures what the PDF classes write. Output goes to a
 * PdfMemoryStream first; saveChecked then copies it to a temporary file, because the outside tools
 * need a path.
 */
#include "tests/support/PdfTestDocuments.h"

#include "tests/support/PdfChecks.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

PdfDateTime fixedTime()
{
    return {2024, 1, 31, 12, 0, 0};
}

std::string written(TPdfObject& object)
{
    PdfMemoryStream out;
    object.WriteTo(out);
    return out.bytes();
}

std::unique_ptr<TPdfImage> jpegXObject(TPdfXref* xref, const std::string& data, int width, int height)
{
    // Width and height come from the caller and are not read from the data, so the two must agree.
    auto image = std::make_unique<TPdfImage>(xref);
    image->Data() = data;
    auto& attributes = image->Attributes();
    attributes.Put("Type", std::make_unique<TPdfName>("XObject"));
    attributes.Put("Subtype", std::make_unique<TPdfName>("Image"));
    attributes.Put("ColorSpace", std::make_unique<TPdfName>("DeviceRGB"));
    attributes.Put("Width", std::make_unique<TPdfNumber>(width));
    attributes.Put("Height", std::make_unique<TPdfNumber>(height));
    attributes.Put("BitsPerComponent", std::make_unique<TPdfNumber>(8));
    // The Filter array is looked up, not created: a new TPdfImage must already carry one.
    attributes.LookupArray("Filter")->Append(std::make_unique<TPdfName>("DCTDecode"));
    return image;
}

SavedPdf saveChecked(TPdfDoc& doc, const std::string& name, const std::vector<std::string>& jpegs)
{
    PdfMemoryStream out;
    doc.SaveToStream(out);
    const TempFolder folder;
    const std::string file = folder.file(name + ".pdf");
    writeFile(file, out.bytes());
    return {out.bytes(), checkPdfFile(file, jpegs)};
}
