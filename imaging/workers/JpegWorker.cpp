#include "imaging/workers/JpegWorker.h"

#include "common/Errors.h"
#include "imaging/plain/JpegDcPicture.h"
#include "imaging/plain/JpegStreamLength.h"
#include "imaging/plain/JpegSteps.h"
#include "imaging/plain/Orientation.h"
#include "imaging/plain/RasterLimit.h"
#include "imaging/plain/SrgbConversion.h"
#include "imaging/workers/FailureTexts.h"
#include "imaging/workers/PixelsNotDecoded.h"
#include "imaging/workers/SharedMemory.h"
#include "imaging/workers/WorkerJob.h"

#include <cstring>
#include <new>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A raster laid out as the program's QImage of that format lays it: rows
// padded to four bytes.
struct RasterLayout {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 3;
    std::ptrdiff_t stride = 0;
    std::int64_t bytes() const { return std::int64_t(stride) * height; }
};

RasterLayout layoutOf(int width, int height, int bytesPerPixel)
{
    return {width, height, bytesPerPixel, (std::ptrdiff_t(width) * bytesPerPixel + 3) / 4 * 4};
}

using Colours = std::vector<std::array<std::uint8_t, 3>>;

DecodedPicture bitmapOf(const RasterLayout& layout, std::size_t colours)
{
    DecodedPicture picture;
    picture.kind = DecodedKind::Bitmap;
    picture.hasRaster = true;
    picture.width = layout.width;
    picture.height = layout.height;
    picture.imageFormat = layout.bytesPerPixel == 1 ? kFormatIndexed8 : kFormatRgb888;
    picture.bytesPerLine = layout.stride;
    picture.colourCount = std::uint32_t(colours);
    return picture;
}

// Sends the raster in memory (its colours after its rows) and its message.
bool sendRaster(int socket, std::unique_ptr<SealedMemory> memory, const RasterLayout& layout, const Colours& colours,
                bool preview)
{
    std::uint8_t* table = memory->data() + layout.bytes();
    for (const auto& colour : colours) {
        const std::uint32_t entry = 0xff000000u | std::uint32_t(colour[0]) << 16 | std::uint32_t(colour[1]) << 8
                                    | std::uint32_t(colour[2]);
        std::memcpy(table, &entry, 4);
        table += 4;
    }
    const DecodedPicture picture = bitmapOf(layout, colours.size());
    const int fd = memory->seal();
    if (fd < 0)
        throw std::bad_alloc();
    const bool sent = sendDecodeMessage(socket, preview ? encodePreview(picture) : encodeDecoded(picture), fd);
    ::close(fd);
    return sent;
}

std::unique_ptr<SealedMemory> rasterMemory(const RasterLayout& layout, std::size_t colours)
{
    std::unique_ptr<SealedMemory> memory = SealedMemory::create(layout.bytes() + std::int64_t(colours) * 4);
    if (!memory)
        throwRasterTooLarge(layout.width, layout.height);
    return memory;
}

// The upright picture of a decoded raster, in the memory handed over.
std::unique_ptr<SealedMemory> uprightIn(const std::uint8_t* rows, const RasterLayout& decoded, int orientation,
                                        RasterLayout& upright, std::size_t colours)
{
    upright = turnsSides(orientation) ? layoutOf(decoded.height, decoded.width, decoded.bytesPerPixel)
                                      : layoutOf(decoded.width, decoded.height, decoded.bytesPerPixel);
    std::unique_ptr<SealedMemory> memory = rasterMemory(upright, colours);
    turnRowsUpright(rows, decoded.stride, decoded.width, decoded.height, decoded.bytesPerPixel, orientation,
                    memory->data(), upright.stride);
    return memory;
}

// The program is told of the rows decoded, a band of them at a time.
struct RowsAnnounced {
    int socket;
    int height;
    int told = 0;
};

void announceRows(void* context, int rows)
{
    auto& announced = *static_cast<RowsAnnounced*>(context);
    constexpr int kBand = 64;
    if (rows - announced.told < kBand && rows < announced.height)
        return;
    announced.told = rows;
    sendDecodeMessage(announced.socket, encodeRowsDecoded(rows));
}

// Decodes the whole picture as Ouvrir keeps it and sends it. An upright file
// is decoded straight into the memory handed over; another is turned into it.
// With rowsAsDecoded, rows that are final as they are decoded (upright, no
// conversion after) are handed over before they are decoded.
void sendOpened(int socket, const std::uint8_t* data, std::size_t size, const JpegDecodeOptions& options, bool preview,
                bool rowsAsDecoded = false)
{
    JpegDecoding decoding(data, size, options);
    const RasterLayout decoded = layoutOf(decoding.width(), decoding.height(), decoding.indexed() ? 1 : 3);
    // A preview is sent only as colour pixels.
    if (preview && decoding.indexed())
        return;
    checkRasterSize(decoded.width, decoded.height, decoded.bytesPerPixel, decoding.coefficientBytes());
    const int orientation = options.upright ? decoding.orientation() : 1;
    const std::size_t colourRoom = decoding.indexed() ? 256 : 0;
    std::unique_ptr<SealedMemory> memory;
    std::vector<std::uint8_t> turning;
    std::uint8_t* rows = nullptr;
    if (orientation == 1) {
        memory = rasterMemory(decoded, colourRoom);
        rows = memory->data();
    } else {
        turning.resize(std::size_t(decoded.bytes()));
        rows = turning.data();
    }
    const std::vector<std::uint8_t>& icc = decoding.iccProfile();
    RowsAnnounced announced{socket, decoded.height};
    RowProgress progress;
    if (rowsAsDecoded && orientation == 1 && !decoding.indexed() && (decoding.cmyk() || icc.empty())
        && memory->sealSize()) {
        sendDecodeMessage(socket, encodeRows(bitmapOf(decoded, 0)), memory->descriptor());
        progress = {announceRows, &announced};
    }
    decoding.decodeInto(rows, decoded.stride, decoded.bytes(), progress);
    Colours colours = decoding.colours();
    if (!decoding.cmyk()) {
        if (decoding.indexed())
            convertColoursToSrgb(colours, icc.data(), icc.size());
        else
            convertRgbRowsToSrgb(rows, decoded.stride, decoded.width, decoded.height, icc.data(), icc.size());
    }
    RasterLayout sent = decoded;
    if (orientation != 1) {
        memory = uprightIn(rows, decoded, orientation, sent, colours.size());
        std::vector<std::uint8_t>().swap(turning);
    }
    sendRaster(socket, std::move(memory), sent, colours, preview);
}

// The picture at a reduced scale, sent while the full one waits; nothing is
// sent when it fails: the outcome says what went wrong.
void sendPreview(int socket, const DecodeRequest& request, const std::uint8_t* data, std::size_t size)
{
    ignoreDeclarationsOnThisThread();
    try {
        const JpegHeader header = readJpegHeader(data, size);
        // A picture too large to open gets no preview: the reading says why at once.
        if (rgbRasterBytes(header.width, header.height, 3) > request.rasterByteLimit)
            return;
        JpegDecodeOptions options;
        options.scaleDenominator = previewDenominator(header, request.previewWidth, request.previewHeight);
        if (options.scaleDenominator == 1)
            return;
        // At one eighth, the DC coefficients alone, read on every core.
        if (options.scaleDenominator == 8) {
            const PlainRaster dc = decodeJpegDcPicture(data, size, int(std::thread::hardware_concurrency()));
            if (!dc.bits.empty()) {
                RasterLayout upright;
                const RasterLayout decoded{dc.width, dc.height, 3, dc.stride};
                sendRaster(socket, uprightIn(dc.bits.data(), decoded, header.orientation, upright, 0), upright, {},
                           true);
                return;
            }
        }
        options.fastDct = true;
        options.smoothing = false;
        sendOpened(socket, data, size, options, true);
    } catch (...) {
    }
}

void sendCoded(int socket, const std::uint8_t* data, std::size_t size, const JpegHeader& header)
{
    DecodedPicture picture;
    picture.kind = DecodedKind::Jpeg;
    // The size is the upright one, as the raster will be decoded.
    const bool turned = turnsSides(header.orientation);
    picture.jpeg = {turned ? header.height : header.width, turned ? header.width : header.height, header.grayscale,
                    header.progressive, header.invertedCmyk, header.components};
    picture.codedBytes = std::int64_t(size);
    std::unique_ptr<SealedMemory> memory = SealedMemory::create(picture.codedBytes);
    if (!memory)
        throw std::bad_alloc();
    std::memcpy(memory->data(), data, size);
    const int fd = memory->seal();
    if (fd < 0)
        throw std::bad_alloc();
    sendDecodeMessage(socket, encodeDecoded(picture), fd);
    ::close(fd);
}

void serve(int socket, const DecodeRequest& request, int fd)
{
    try {
        const MappedFile file(fd);
        ::close(fd);
        startJob(socket, request.extension, std::int64_t(file.size()));
        const RasterLimitScope limit(request.rasterByteLimit);
        // An empty file is no picture: opened as one, its Enregistrer would
        // write an empty file over the one it came from.
        if (file.size() == 0)
            throw EJPEG(kBadJpegMessage);
        // Only the stream is kept: a file's size on disk may be anything.
        const std::size_t size = jpegStreamLength(file.data(), file.size());
        const JpegHeader header = readJpegHeader(file.data(), size);
        if (request.mode == DecodeMode::Picture)
            return sendCoded(socket, file.data(), size, header);
        // The preview first, alone on every core: it is what the window waits for.
        if (request.previewWidth > 0 && request.previewHeight > 0)
            std::thread(sendPreview, socket, request, file.data(), size).join();
        try {
            sendOpened(socket, file.data(), size, JpegDecodeOptions(), false, request.rowsAsDecoded);
        } catch (const EInvalidGraphic& error) {
            throw PixelsNotDecoded(error.message());
        }
    } catch (const Exception& error) {
        sendFailure(socket, failureOf(error));
    } catch (const std::bad_alloc&) {
        sendFailure(socket, tooCostlyFailure());
    } catch (...) {
        sendFailure(socket, DecodeFailure{});
    }
}

void preloadNothing() {}

} // namespace

void runJpegWorker(int socket)
{
    runWorkerLoop(socket, true, preloadNothing, serve);
}
