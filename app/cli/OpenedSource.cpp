#include "app/cli/OpenedSource.h"

#include "imaging/Rendering.h"
#include "imaging/decoding/PictureDecoding.h"

Picture openedSource(const std::string& file)
{
    Picture source;
    source.setGraphic(decodePictureFile(file, DecodeMode::Opened));
    return source;
}

Picture convertedResult(const Picture& source, int quality)
{
    const TJPEGImage jpeg = jpegOnWhite(source, quality);
    Picture result;
    result.assignGraphic(&jpeg);
    return result;
}
