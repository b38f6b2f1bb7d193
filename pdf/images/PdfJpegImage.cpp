#include "pdf/images/PdfJpegImage.h"

#include "common/Errors.h"
#include "imaging/JpegCodec.h"
#include "imaging/JpegImage.h"

std::unique_ptr<TPdfImage> TPdfJpegImage::MakeImage(Graphic* graphic)
{
    auto* jpeg = dynamic_cast<TJPEGImage*>(graphic);
    if (!jpeg)
        throw EPdfInvalidValue("only jpeg image is allowed.");
    auto image = std::make_unique<TPdfImage>();
    // The coded bytes are neither copied nor decoded: the image writes them
    // from the picture's coded data, which it keeps alive, so every copy of a
    // picture embeds the one set of bytes.
    const std::vector<std::uint8_t>& bytes = jpeg->codedBytes();
    if (!bytes.empty())
        image->shareData(jpeg->data(), {reinterpret_cast<const char*>(bytes.data()), bytes.size()});

    TPdfDictionary& attributes = image->Attributes();
    attributes.Put("Type", std::make_unique<TPdfName>("XObject"));
    attributes.Put("Subtype", std::make_unique<TPdfName>("Image"));
    // The colour space of the frame header; Adobe's CMYK is stored inverted.
    const JpegData& data = *jpeg->data();
    attributes.Put("ColorSpace", std::make_unique<TPdfName>(data.components == 1   ? "DeviceGray"
                                                            : data.components == 4 ? "DeviceCMYK"
                                                                                   : "DeviceRGB"));
    // The frame's own size: a picture shown turned by its Exif orientation
    // reports the upright one.
    int width = jpeg->width();
    int height = jpeg->height();
    if (!bytes.empty()) {
        const JpegHeader header = readJpegHeader(bytes.data(), bytes.size());
        width = header.width;
        height = header.height;
    }
    attributes.Put("Width", std::make_unique<TPdfNumber>(width));
    attributes.Put("Height", std::make_unique<TPdfNumber>(height));
    attributes.Put("BitsPerComponent", std::make_unique<TPdfNumber>(8));
    if (data.components == 4 && data.invertedCmyk)
        attributes.Put("Decode",
                       std::make_unique<TPdfArray>(nullptr, std::initializer_list<std::int32_t>{1, 0, 1, 0, 1, 0, 1, 0}));
    attributes.LookupArray("Filter")->Append(std::make_unique<TPdfName>("DCTDecode"));
    return image;
}
