/*
 * Works out all targets before the batch starts, then has each job check its own before it opens
 * the picture, so a refused file costs no decoding. The jobs only read the shared targets and need
 * no lock.
 */
#include "app/cli/BatchRun.h"
#include "app/cli/Commands.h"
#include "app/cli/JpegTargets.h"
#include "app/cli/OpenedSource.h"

#include "imaging/JpegImage.h"
#include "imaging/Rendering.h"

int runJpegCommand(const CliRequest& request)
{
    const std::vector<JpegTarget> targets = jpegTargets(request);
    const int jobs = request.jobs > 0 ? request.jobs : availableCores();
    return runBatch(request.files, jobs, [&](std::size_t index) {
        checkJpegTarget(targets[index], request);
        const Picture source = openedSource(request.files[index]);
        TJPEGImage jpeg = jpegOnWhite(source, request.quality);
        jpeg.saveToFile(targets[index].path);
    });
}
