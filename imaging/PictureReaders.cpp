/*
 * Refuses any file with EInvalidGraphic and reports no reader for it.
 */
#include "imaging/PictureReaders.h"

#include "common/Errors.h"

std::unique_ptr<TGraphic> readPictureFile(const std::string&)
{
    throw EInvalidGraphic("no picture readers yet");
}

bool hasPictureReader(const std::string&)
{
    return false;
}
