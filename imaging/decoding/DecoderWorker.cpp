#include "imaging/decoding/DecoderWorker.h"

#include "common/Errors.h"
#include "imaging/Bitmap.h"
#include "imaging/ExifOrientation.h"
#include "imaging/Icon.h"
#include "imaging/JpegCodec.h"
#include "imaging/JpegImage.h"
#include "imaging/PlainRasterImage.h"
#include "imaging/RasterGraphic.h"
#include "imaging/RasterLimits.h"
#include "imaging/workers/DecodeProtocol.h"
#include "imaging/workers/FailureTexts.h"
#include "imaging/workers/PixelsNotDecoded.h"
#include "imaging/workers/WorkerJob.h"
#include "imaging/decoding/SharedPicture.h"
#include "imaging/plain/JpegDcPicture.h"
#include "imaging/readers/HeifPicture.h"
#include "imaging/readers/JxlPicture.h"
#include "imaging/readers/MagickPicture.h"
#include "imaging/readers/OpenedPicture.h"
#include "imaging/readers/PictureReaders.h"

#include <QBuffer>
#include <QImageReader>

#include <fcntl.h>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::map<std::string, WorkerOnlyReader>& workerOnlyReaders()
{
    static std::map<std::string, WorkerOnlyReader> readers;
    return readers;
}

// The job's first raster, made in a memfd of its own so that it is handed
// over without a copy; unmapped when its last image goes, then sealed.
struct RasterMemory {
    int fd = -1;
    void* address = nullptr;
    std::size_t length = 0;
};
RasterMemory jobRaster;

void unmapJobRaster(void*)
{
    ::munmap(jobRaster.address, jobRaster.length);
    jobRaster.address = nullptr;
}

QImage rasterInSharedMemory(int width, int height, QImage::Format format)
{
    if (jobRaster.fd >= 0 || width <= 0 || height <= 0)
        return QImage(width, height, format);
    const std::int64_t line = (std::int64_t(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const std::size_t length = std::size_t(line) * std::size_t(height);
    const int fd = ::memfd_create("corvelune-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    void* address = fd >= 0 && ::ftruncate(fd, off_t(length)) == 0
                        ? ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                        : MAP_FAILED;
    if (address == MAP_FAILED) {
        if (fd >= 0)
            ::close(fd);
        return QImage(width, height, format);
    }
    jobRaster = {fd, address, length};
    return QImage(static_cast<uchar*>(address), width, height, qsizetype(line), format, unmapJobRaster, nullptr);
}

// Sends the raster that lies in the job's memfd as it is; false when the
// graphic's raster is elsewhere, or the picture has more than its rows.
bool sendJobRaster(int socket, std::unique_ptr<Graphic>& graphic, bool& sent)
{
    if (jobRaster.fd < 0 || graphic->kind() != GraphicKind::Bitmap)
        return false;
    QImage raster = static_cast<Bitmap&>(*graphic).image();
    if (raster.constBits() != jobRaster.address || !raster.colorTable().isEmpty()
        || std::size_t(raster.bytesPerLine()) * std::size_t(raster.height()) != jobRaster.length)
        return false;
    DecodedPicture picture;
    picture.kind = DecodedKind::Bitmap;
    picture.hasRaster = true;
    picture.width = raster.width();
    picture.height = raster.height();
    picture.imageFormat = std::uint32_t(raster.format());
    picture.bytesPerLine = raster.bytesPerLine();
    raster = QImage();
    graphic.reset();
    if (jobRaster.address)
        throw std::bad_alloc();  // still mapped: it cannot be sealed
    if (::fcntl(jobRaster.fd, F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE) != 0)
        throw std::bad_alloc();
    sent = sendDecodeMessage(socket, encodeDecoded(picture), jobRaster.fd);
    return true;
}

// Every decoder and plug-in a picture may need, loaded while files can still
// be opened: Qt's image plugins, the modules over ImageMagick (with each coder
// the readers force), libheif (with its codecs) and libjxl.
void preloadDecoders()
{
    for (const char* format : {"bmp", "ico", "gif", "png", "tiff", "ppm", "pbm", "jpeg", "svg"}) {
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        QImageReader reader(&empty, format);
        reader.canRead();
    }
    const QByteArray tiny("P1\n1 1\n0\n");
    for (const char* coder : {"TGA", "SGI", "PSD", "PCX", "PCD", "CUT", "BMP", "PBM"})
        try {
            decodeWithMagick(tiny, coder);
        } catch (const Exception&) {
        }
    for (auto decode : {+[](const QByteArray& b) { return decodeHeifPicture(b); },
                        +[](const QByteArray& b) { return decodeJxlPicture(b); }})
        try {
            decode(tiny);
        } catch (const Exception&) {
        }
}

QByteArray bytesOf(const MappedFile& file)
{
    return file.size() ? QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()))
                       : QByteArray();
}

std::unique_ptr<Graphic> readRequested(const DecodeRequest& request, const QByteArray& bytes)
{
    const auto own = workerOnlyReaders().find(request.extension);
    std::unique_ptr<Graphic> graphic = own != workerOnlyReaders().end() ? own->second(bytes)
                                                                        : readPictureBytes(bytes, request.extension);
    if (request.mode == DecodeMode::Picture)
        return graphic;
    try {
        return asOpenedGraphic(std::move(graphic));
    } catch (const EInvalidGraphic& error) {
        throw PixelsNotDecoded(error.message());
    }
}

// Sends the graphic back; false when it is of a kind that does not travel.
bool sendGraphic(int socket, std::unique_ptr<Graphic>& owned)
{
    bool sentAsItIs = false;
    if (sendJobRaster(socket, owned, sentAsItIs))
        return sentAsItIs;
    Graphic& graphic = *owned;
    DecodedPicture picture;
    QImage raster;
    std::vector<std::uint8_t> coded;
    switch (graphic.kind()) {
    case GraphicKind::Bitmap:
        picture.kind = DecodedKind::Bitmap;
        raster = static_cast<Bitmap&>(graphic).image();
        break;
    case GraphicKind::Icon:
        picture.kind = DecodedKind::Icon;
        raster = graphic.toImage();
        break;
    case GraphicKind::Raster: {
        auto& other = static_cast<RasterGraphic&>(graphic);
        picture.kind = DecodedKind::Raster;
        picture.formatName = other.formatName().toStdString();
        raster = other.image();
        coded.assign(other.fileBytes().begin(), other.fileBytes().end());
        break;
    }
    case GraphicKind::Jpeg: {
        auto& jpeg = static_cast<TJPEGImage&>(graphic);
        const JpegData& data = *jpeg.data();
        picture.kind = DecodedKind::Jpeg;
        picture.jpeg = {data.width, data.height, data.grayscale, jpeg.progressiveEncoding(), data.invertedCmyk,
                        data.components};
        coded = data.bytes;
        break;
    }
    case GraphicKind::Metafile:
        return false;
    }
    const int memfd = sealedPictureMemory(raster, coded, picture);
    if (memfd < 0)
        throw std::bad_alloc();
    raster = QImage();
    const bool sent = sendDecodeMessage(socket, encodeDecoded(picture), memfd);
    ::close(memfd);
    return sent;
}

// A JPEG file's picture at a reduced scale, sent while the full one decodes
// on the worker's main thread. Nothing is sent when it fails: the outcome
// says what went wrong.
void sendPreview(int socket, const DecodeRequest& request, const QByteArray& bytes)
{
    ignoreDeclarationsOnThisThread();
    try {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        const std::size_t size = std::size_t(bytes.size());
        JpegDecodeOptions options;
        const JpegHeader header = readJpegHeader(data, size);
        // A picture too large to open gets no preview: the reading says why at once.
        if (rasterBytes(header.width, header.height, QImage::Format_RGB888) > request.rasterByteLimit)
            return;
        options.scaleDenominator = previewDenominator(header, request.previewWidth, request.previewHeight);
        if (options.scaleDenominator == 1)
            return;
        QImage raster;
        // At one eighth, the DC coefficients alone, read on every core.
        if (options.scaleDenominator == 8)
            raster = turnUpright(
                imageOfRaster(decodeJpegDcPicture(data, size, int(std::thread::hardware_concurrency()))),
                header.orientation);
        if (raster.isNull()) {
            options.fastDct = true;
            options.smoothing = false;
            raster = decodeJpeg(data, size, options);
        }
        if (raster.format() != QImage::Format_RGB888)
            return;
        DecodedPicture picture;
        picture.kind = DecodedKind::Bitmap;
        const int memfd = sealedPictureMemory(raster, {}, picture);
        if (memfd < 0)
            return;
        sendDecodeMessage(socket, encodePreview(picture), memfd);
        ::close(memfd);
    } catch (...) {
    }
}

bool wantsPreview(const DecodeRequest& request)
{
    return request.mode == DecodeMode::Opened && request.previewWidth > 0 && request.previewHeight > 0
           && isJpegExtension(request.extension);
}

void serve(int socket, const DecodeRequest& request, int fd)
{
    // The job's memfd, whether its raster went in it or not, ends with the job.
    struct RasterCloser {
        ~RasterCloser()
        {
            if (jobRaster.address)
                ::munmap(jobRaster.address, jobRaster.length);
            if (jobRaster.fd >= 0)
                ::close(jobRaster.fd);
            jobRaster = RasterMemory();
        }
    } rasterCloser;
    setRasterAllocator(rasterInSharedMemory);
    try {
        const MappedFile file(fd);
        ::close(fd);
        startJob(socket, request.extension, std::int64_t(file.size()));
        const RasterLimitScope limit(request.rasterByteLimit);
        // The preview first, alone on every core: it is what the window
        // waits for; on a thread of its own, where the job's raster and
        // budget hooks do not reach.
        if (wantsPreview(request))
            std::thread(sendPreview, socket, request, bytesOf(file)).join();
        std::unique_ptr<Graphic> graphic = readRequested(request, bytesOf(file));
        if (!sendGraphic(socket, graphic))
            sendFailure(socket, DecodeFailure{});
    } catch (const Exception& error) {
        sendFailure(socket, failureOf(error));
    } catch (const std::bad_alloc&) {
        sendFailure(socket, tooCostlyFailure());
    } catch (...) {
        sendFailure(socket, DecodeFailure{});
    }
}

} // namespace

void registerWorkerOnlyReader(const char* extension, WorkerOnlyReader reader)
{
    workerOnlyReaders()[extension] = reader;
}

void runDecoderWorker(int socket)
{
    runWorkerLoop(socket, false, preloadDecoders, serve);
}
