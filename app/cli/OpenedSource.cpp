/*
 * Encodes a picture as JPEG at the given quality and wraps it as a new Picture.
 */
#include "app/cli/OpenedSource.h"

#include "imaging/Rendering.h"

Picture convertedResult(const Picture& source, int quality)
{
    const TJPEGImage jpeg = jpegOnWhite(source, quality);
    Picture result;
    result.assignGraphic(&jpeg);
    return result;
}
