// The batch program's pictures, read by the decoding workers.
#include "app/cli/JpegTargets.h"
#include "app/cli/OpenedSource.h"

#include "imaging/decoding/DecoderPool.h"
#include "imaging/decoding/PictureDecoding.h"

#include <cstdio>

namespace {

// Said once, on the first worker that could not enter its namespaces.
void warnOnceWithoutNamespaces()
{
    static const bool set = [] {
        DecoderPool::shared().setNamespaceWarning([] { std::fputs(kNoNamespacesWarning, stderr); });
        return true;
    }();
    (void)set;
}

} // namespace

Picture openedSource(const std::string& file)
{
    warnOnceWithoutNamespaces();
    Picture source;
    source.setGraphic(decodePictureFile(file, DecodeMode::Opened));
    return source;
}

void prestartDecoding(int workers, bool jpegFilesOnly)
{
    DecoderPool::shared().prestart(workers, jpegFilesOnly);
}
