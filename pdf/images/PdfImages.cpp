/*
 * Turns a picture into a PDF image object through a creator chosen by name. MakeImageByCreator
 * finds the creator in a fixed table and hands it the graphic. The bitmap creator reduces its
 * input to one of two layouts, 8-bit palette indexes or 24-bit RGB, and stores the pixels with the
 * matching colour space and size.
 */
#include "pdf/images/PdfImages.h"

#include "common/Errors.h"
#include "imaging/Bitmap.h"
#include "pdf/ClassRegistry.h"
#include "pdf/images/PdfJpegImage.h"

#include <array>

std::unique_ptr<TPdfImage> TPdfImageCreator::MakeImage(Graphic*)
{
    // The default makes nothing, so a creator that does not override this hands null to its
    // caller.
    return nullptr;
}

std::unique_ptr<TPdfArray> TPdfImageCreator::MakeIndexedColorSpace(const QImage& bitmap)
{
    if (bitmap.format() != QImage::Format_Indexed8)
        throw EPdfInvalidImageFormat("only 8 bit color image is allowed.");
    const QList<QRgb> palette = bitmap.colorTable();
    if (palette.isEmpty())
        throw EPdfInvalidImageFormat("failed to get Palette..");

    // Entries past the end of a short palette are black; no pixel uses them.
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Builds a PDF hex string with six digits and a space per colour, 2 + 256 * 7 = 1794
    // characters in all. Red 255, green 128, blue 0 becomes "FF8000 "; PDF readers skip the space.
    auto lookup = std::make_unique<TPdfBinary>();
    std::string& text = lookup->Data();
    text.reserve(2 + 256 * 7);
    text += '<';
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        for (const int component : {qRed(colour), qGreen(colour), qBlue(colour)}) {
            text += kHex[component >> 4];
            text += kHex[component & 0x0F];
        }
        text += ' ';
    }
    text += '>';

    auto space = std::make_unique<TPdfArray>();
    space->Append(std::make_unique<TPdfName>("Indexed"));
    space->Append(std::make_unique<TPdfName>("DeviceRGB"));
    // The highest valid index, not the number of colours; it has to agree with the 256 entries
    // written above.
    space->Append(std::make_unique<TPdfNumber>(255));
    space->Append(std::move(lookup));
    return space;
}

namespace {

bool isIndexed(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
}

}

std::unique_ptr<TPdfImage> TPdfBitmapImage::MakeImage(Graphic* graphic)
{
    auto image = std::make_unique<TPdfImage>();
    TPdfDictionary& attributes = image->Attributes();
    attributes.Put("Type", std::make_unique<TPdfName>("XObject"));
    attributes.Put("Subtype", std::make_unique<TPdfName>("Image"));

    // A working copy; the caller's graphic is left alone.
    const QImage source = graphic ? graphic->toImage() : QImage();
    // Both a missing graphic and one that yields an empty image end here.
    if (source.isNull())
        throw EConvertError("Impossible d'affecter cette image à un Bitmap");

    const int width = source.width();
    const int height = source.height();
    std::string& data = image->Data();
    if (isIndexed(source.format())) {
        // One-bit images are widened to a byte per pixel, which keeps BitsPerComponent at 8 true
        // for them. The palette must come from this converted copy too, as MakeIndexedColorSpace
        // refuses other formats.
        const QImage working = source.convertToFormat(QImage::Format_Indexed8);
        data.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // Qt pads scan lines to a multiple of four bytes, while PDF expects rows without such
        // padding. Lines are therefore copied one at a time and cut to length: at width 5, 5 of 8
        // bytes here and 15 of 16 in the RGB branch.
        for (int y = 0; y < height; ++y)
            data.append(reinterpret_cast<const char*>(working.constScanLine(y)), static_cast<std::size_t>(width));
        attributes.Put("ColorSpace", MakeIndexedColorSpace(working));
    } else {
        // Qt keeps RGB888 in the byte order red, green, blue.
        const QImage working = source.convertToFormat(QImage::Format_RGB888);
        const std::size_t row = static_cast<std::size_t>(width) * 3;
        data.reserve(row * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            data.append(reinterpret_cast<const char*>(working.constScanLine(y)), row);
        attributes.Put("ColorSpace", std::make_unique<TPdfName>("DeviceRGB"));
    }
    attributes.Put("Width", std::make_unique<TPdfNumber>(width));
    attributes.Put("Height", std::make_unique<TPdfNumber>(height));
    attributes.Put("BitsPerComponent", std::make_unique<TPdfNumber>(8));
    return image;
}

namespace {

// Each instantiation is an ordinary function, so its address fits the maker pointer type and the
// table can be constexpr.
template <class Creator>
std::unique_ptr<TPdfImageCreator> makeCreator()
{
    return std::make_unique<Creator>();
}

constexpr std::array<ClassEntry<PdfImageCreatorMaker>, 2> kImageCreators = {{
    {"Pdf-Bitmap", &makeCreator<TPdfBitmapImage>},
    {"Pdf-Jpeg", &makeCreator<TPdfJpegImage>},
}};

}

std::unique_ptr<TPdfImage> MakeImageByCreator(Graphic* graphic, std::string_view creatorName)
{
    const auto* entry = findClass(kImageCreators, creatorName, NameMatch::Exact);
    if (!entry)
        throw Exception("AddImage --InvalidImageClassName:" + std::string(creatorName));
    // The creator is a temporary that is gone after this statement; the image must not refer back
    // to it.
    return entry->make()->MakeImage(graphic);
}
