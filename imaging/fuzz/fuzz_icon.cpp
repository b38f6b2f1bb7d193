// The choice of an icon file's image, then Qt's reader at that image.
#include "imaging/fuzz/FuzzSupport.h"
#include "imaging/readers/IconDirectory.h"

#include <QBuffer>
#include <QImageReader>

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = bytesOf(data, size);
    const int index = bestIconImage(bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    reader.setDecideFormatFromContent(false);
    // A new reader already stands at image 0, so only other indexes need a jump.
    if (index == 0 || reader.jumpToImage(index)) {
        const QSize size = reader.size();
        // The size is checked before the pixels are read, multiplied in 64 bits: 2000 x 2000 is
        // still decoded, 2001 x 2000 is not.
        if (size.isValid() && qint64(size.width()) * size.height() <= 4'000'000)
            (void)reader.read().width();
    }
    return 0;
}
