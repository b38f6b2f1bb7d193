#include "app/cli/OpenedSource.h"

#include "imaging/Rendering.h"
#include "imaging/readers/OpenedPicture.h"

Picture openedSource(const std::string& file)
{
    Picture source;
    source.setGraphic(readAsOpened(file));
    return source;
}

Picture convertedResult(const Picture& source, int quality)
{
    const TJPEGImage jpeg = jpegOnWhite(source, quality);
    Picture result;
    result.assignGraphic(&jpeg);
    return result;
}
