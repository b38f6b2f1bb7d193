/*
 * Converts JPEG files to JPEG without loading Qt. Worker processes decode, and this process
 * encodes from the memory they share, either following the rows as they arrive or after the whole
 * picture is there. The batch's jobs share one WorkerPool, and each checks its target before
 * converting. A target is written only once its complete coded data is in hand, so a failed
 * decoding or encoding leaves an existing file alone.
 */
#include "app/cli/front/QuickJpeg.h"

#include "app/cli/BatchRun.h"
#include "app/cli/JpegTargets.h"

#include "common/Errors.h"
#include "common/FileWriting.h"
#include "imaging/plain/FileReading.h"
#include "imaging/plain/JpegSteps.h"
#include "imaging/plain/PictureExtensions.h"
#include "imaging/plain/RasterLimit.h"
#include "imaging/workers/WorkerPool.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <vector>

namespace {

std::string lowerCase(std::string text)
{
    // The characters go through unsigned char because std::tolower is undefined for negative
    // values, which bytes above 127 would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The pixels of an 8-bit indexed raster as RGB rows, as a painter draws an
// opaque palette picture onto white: each pixel its colour.
std::vector<std::uint8_t> rgbOfIndexed(const DecodedOutcome& outcome, std::ptrdiff_t& stride)
{
    const DecodedPicture& picture = outcome.picture;
    checkRasterSize(picture.width, picture.height, 3, picture.bytesPerLine * picture.height);
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets 16.
    stride = (std::ptrdiff_t(picture.width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> rgb(std::size_t(stride) * std::size_t(picture.height));
    const std::uint8_t* rows = outcome.memory->data();
    // The colour table lies in the same memory, straight after the last pixel row.
    const std::uint8_t* table = rows + picture.bytesPerLine * picture.height;
    // Zeroed and always 256 long, so a pixel whose index is past colourCount reads black rather
    // than memory outside the table.
    std::uint32_t colours[256] = {};
    std::memcpy(colours, table, std::min<std::size_t>(picture.colourCount, 256) * 4);
    for (std::int32_t y = 0; y < picture.height; ++y) {
        const std::uint8_t* in = rows + picture.bytesPerLine * y;
        std::uint8_t* out = rgb.data() + stride * y;
        for (std::int32_t x = 0; x < picture.width; ++x, out += 3) {
            const std::uint32_t colour = colours[in[x]];
            // A table entry holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; its
            // top byte is ignored.
            out[0] = std::uint8_t(colour >> 16);
            out[1] = std::uint8_t(colour >> 8);
            out[2] = std::uint8_t(colour);
        }
    }
    return rgb;
}

// Waits for the ticket until the rows are there or the decoding ended.
bool waitForRows(void* context, int rows)
{
    auto& ticket = *static_cast<WorkerTicket*>(context);
    for (;;) {
        // Once the decoding has ended no more rows will come: success means they are all there,
        // and failure makes the encoder stop.
        if (ticket.advance())
            return !ticket.failed();
        if (ticket.rowsInProgress()->decoded >= rows)
            return true;
        // No time limit, and the result of poll is not needed: after an interruption the loop
        // simply looks at the ticket again.
        pollfd waiting{ticket.descriptor(), POLLIN, 0};
        ::poll(&waiting, 1, -1);
    }
}

// The coded picture of a decoded one: its RGB rows, or its colours.
std::vector<std::uint8_t> codedOf(const DecodedOutcome& outcome, const JpegEncodeOptions& options)
{
    const DecodedPicture& picture = outcome.picture;
    std::vector<std::uint8_t> coded;
    if (picture.imageFormat == kFormatIndexed8) {
        std::ptrdiff_t stride = 0;
        const std::vector<std::uint8_t> rgb = rgbOfIndexed(outcome, stride);
        encodeJpegRows(rgb.data(), stride, picture.width, picture.height, options, coded);
    } else if (picture.imageFormat == kFormatRgb888) {
        encodeJpegRows(outcome.memory->data(), std::ptrdiff_t(picture.bytesPerLine), picture.width, picture.height,
                       options, coded);
    } else {
        throw EJPEG("Image " + std::string(kJpegKindName) + " incorrecte.");
    }
    return coded;
}

// A photo's rows are encoded while the worker decodes the next ones, where
// the worker hands them over as it goes; else once it has decoded them all.
void convertFile(WorkerPool& pool, const std::string& path, const std::string& target, int quality)
{
    const RegularFile file = RegularFile::open(path);
    const std::unique_ptr<WorkerTicket> ticket = pool.start(
        file.descriptor(), lowerCase(pictureExtensionOf(path)), kJpegKindName, DecodeMode::Opened, 0, 0, true);
    const JpegEncodeOptions options{quality, false, false};
    // Waits for whichever comes first, the end of the decoding or the announcement of rows that
    // can already be read.
    while (!ticket->advance() && !ticket->rowsInProgress()) {
        pollfd waiting{ticket->descriptor(), POLLIN, 0};
        ::poll(&waiting, 1, -1);
    }
    std::vector<std::uint8_t> coded;
    // A decoding that has already finished takes the other branch, even if it had announced rows,
    // since its outcome then holds the whole picture.
    if (const RowsInProgress* rows = ticket->finished() ? nullptr : ticket->rowsInProgress()) {
        try {
            // The encoder starts on memory the worker is still filling; waitForRows holds it back
            // until the rows it asks for are decoded.
            encodeJpegRows(rows->memory->data(), std::ptrdiff_t(rows->picture.bytesPerLine), rows->picture.width,
                           rows->picture.height, options, coded, RowSupply{waitForRows, ticket.get()});
        } catch (...) {
            ticket->takeOutcome();  // the decoding's own error, when it failed
            throw;
        }
        // Taken although the pixels are already encoded, so that an error of the decoding is
        // raised before the target is written.
        ticket->takeOutcome();
    } else {
        coded = codedOf(ticket->takeOutcome(), options);
    }
    writeFileAtomically(target, coded.data(), coded.size());
}

} // namespace

bool quickJpegServes(const CliRequest& request)
{
    // The test for no files is needed because std::all_of is true of an empty list.
    return request.command == CliCommand::Jpeg && !request.files.empty()
           && std::all_of(request.files.begin(), request.files.end(),
                          [](const std::string& file) { return isJpegExtension(pictureExtensionOf(file)); });
}

int runQuickJpeg(const CliRequest& request)
{
    const int jobs = request.jobs > 0 ? request.jobs : availableCores();
    WorkerPool pool(decoderProgramPath(), jpegDecoderProgramPath(), 0);
    // No more workers than there are files: 8 jobs for 3 files start 3, and at least one is
    // started.
    pool.prestart(std::max(1, std::min<int>(jobs, int(request.files.size()))), true);
    pool.setNamespaceWarning([] { std::fputs(kNoNamespacesWarning, stderr); });
    // Worked out for the whole request before the batch, since two sources with one target show up
    // only when all are compared.
    const std::vector<JpegTarget> targets = jpegTargets(request);
    return runBatch(request.files, jobs, [&](std::size_t index) {
        checkJpegTarget(targets[index], request);
        convertFile(pool, request.files[index], targets[index].path, request.quality);
    });
}
