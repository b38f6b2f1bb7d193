/*
 * Runs a worker process: it loads the decoders, enters the sandbox, then takes requests from its
 * socket one at a time and hands each to the serve function. The limits of the job in hand live in
 * one process-wide record, which startJob() fills from the file and declarePicture() widens when a
 * bigger raster is declared.
 */
#include "imaging/workers/WorkerJob.h"

#include "common/Errors.h"
#include "imaging/plain/PictureExtensions.h"
#include "imaging/plain/RasterLimit.h"
#include "imaging/workers/DecodeBudget.h"
#include "imaging/workers/DecoderSandbox.h"

#include <cerrno>
#include <ctime>
#include <malloc.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Job {
    int socket = -1;
    std::int64_t baseAddressSpace = 0;
    std::int64_t fileBytes = 0;
    std::int64_t cpuAtStart = 0;
    std::int64_t pixelsDeclared = -1;
    std::string extension;
};
Job job;

// Nothing here clears it: a thread that sets it stays unheard until it ends.
thread_local bool declarationsIgnored = false;

void grantFor(std::int64_t pixels)
{
    const DecodeBudget budget = budgetForPicture(pixels, job.extension);
    // Four times the budget, rounded up to whole seconds: 2600 ms gives 11399 / 1000 = 11. The
    // processor time used before the job is added to it, since one process serves many files.
    const std::int64_t seconds = (budget.time.count() * 4 + 999) / 1000;
    // Address space is not memory (the program keeps the resident memory to
    // the budget): the AV1 decoder's threads reserve twice their budget for a
    // 12-bit photo with alpha. Sanitizer runtimes reserve far more still.
    const std::int64_t space = budgetFactor() > 1 ? -1
                                                  : job.baseAddressSpace + job.fileBytes + 4 * budget.memoryBytes;
    setJobLimits(space, job.cpuAtStart + seconds);
}

} // namespace

void startJob(int socket, const std::string& extension, std::int64_t fileBytes)
{
    job.socket = socket;
    job.cpuAtStart = cpuSecondsUsed();
    job.pixelsDeclared = -1;
    job.extension = extension;
    job.fileBytes = fileBytes;
    // Comes last, as it reads the fields set above. Zero pixels is also where the program's ticket
    // starts its own budget.
    grantFor(0);
}

void declarePicture(std::int64_t width, std::int64_t height)
{
    const std::int64_t pixels = width * height;
    // From -1, even a picture of 0 pixels is declared once; after that only growth counts: after
    // 4000 x 3000 (12,000,000 pixels), 160 x 120 changes nothing.
    if (declarationsIgnored || pixels <= job.pixelsDeclared)
        return;
    job.pixelsDeclared = pixels;
    grantFor(pixels);
    sendDecodeMessage(job.socket, encodeDeclaredSize({width, height}));
}

void ignoreDeclarationsOnThisThread()
{
    declarationsIgnored = true;
}

void sendFailure(int socket, const DecodeFailure& failure)
{
    sendDecodeMessage(socket, encodeFailure(failure));
}

void runWorkerLoop(int socket, bool jpegOnly, void (*preload)(), RequestServer serve)
{
    // Few malloc arenas: each one reserves address space that the limit counts.
    ::mallopt(M_ARENA_MAX, 2);
    const bool namespaces = enterNamespaces();
    preload();
    ::tzset();
    job.socket = socket;
    // Measured after preload(), so that the loaded decoders count in the base and not in a
    // picture's share; 256 MiB are added on top.
    job.baseAddressSpace = addressSpaceInUse() + (std::int64_t(256) << 20);
    setRasterDeclarationHook(declarePicture);
    if (!lockDown())
        ::_exit(3);
    if (!sendDecodeMessage(socket, encodeReady({namespaces})))
        ::_exit(0);
    for (;;) {
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, -1) < 0 && errno == EINTR)
            continue;
        DecodeMessage message;
        int fd = -1;
        const ReceiveStatus status = receiveDecodeMessage(socket, message, fd);
        if (status == ReceiveStatus::WouldBlock)
            continue;
        if (status != ReceiveStatus::Message)
            ::_exit(0);
        const std::optional<DecodeRequest> request = parseRequest(message);
        // serve() closes the file, so a request refused here has to close it itself. The failure
        // is sent because the program's ticket waits for an answer.
        if (!request || fd < 0 || (jpegOnly && !isJpegExtension(request->extension))) {
            if (fd >= 0)
                ::close(fd);
            sendFailure(socket, DecodeFailure{});
            continue;
        }
        serve(socket, *request, fd);
        // What the decoder freed goes back to the system: the program counts
        // the worker's resident memory against its next picture's budget.
        ::malloc_trim(0);
    }
}

MappedFile::MappedFile(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw EFOpenError("Impossible d'ouvrir le fichier");
    size_ = std::size_t(status.st_size);
    // mmap refuses a length of zero: an empty file keeps a null address, and the destructor then
    // unmaps nothing.
    if (size_ == 0)
        return;
    address_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (address_ == MAP_FAILED) {
        address_ = nullptr;
        throw EFOpenError("Impossible d'ouvrir le fichier");
    }
}

MappedFile::~MappedFile()
{
    if (address_)
        ::munmap(address_, size_);
}
