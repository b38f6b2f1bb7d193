/*
 * Carries a reader's error across the worker's socket as numbers and turns it back into an
 * exception worded by the program. failureOf() reduces an exception to a kind plus either a place
 * in a table of fixed texts or the numbers found in its message; wordsOf() reverses that, and
 * failureError() puts the words into the exception type that fits the kind. Both directions read
 * the same table, so its order is part of what a number means.
 */
#include "imaging/workers/FailureTexts.h"

#include "common/Errors.h"
#include "imaging/plain/JpegSteps.h"
#include "imaging/plain/RasterLimit.h"
#include "imaging/plain/ReaderErrors.h"
#include "imaging/workers/PixelsNotDecoded.h"

#include <cinttypes>
#include <cstdio>
#include <iterator>

namespace {

// The fixed texts the readers raise for contents they refuse; a failure
// names one by its place here (from 1).
const char* const kReaderTexts[] = {
    kBadPictureMessage,
    kBadJpegMessage,
    kJpegOutOfMemoryMessage,
    "Image bitmap incorrecte",
    "Icône incorrecte",
    "Image GIF incorrecte",
    "Image PNG incorrecte",
    "Image TIFF incorrecte",
    "Image PBM/PGM/PPM incorrecte",
    "Image Truevision incorrecte",
    "Image SGI incorrecte",
    "Image Photoshop incorrecte",
    "Image ZSoft incorrecte",
    "Image Kodak Photo CD incorrecte",
    "Image Dr. Halo incorrecte",
    "Image Autodesk incorrecte",
    "Image Wavefront incorrecte",
    "Image HEIF incorrecte",
    "Image AVIF incorrecte",
    "Image WebP incorrecte",
    "Image JPEG XL incorrecte",
    "Métafichier incorrect",
};
constexpr std::uint32_t kTextCount = std::size(kReaderTexts);

// libjpeg's message codes are below this.
constexpr std::int64_t kMaxJpegCode = 1000;

std::uint32_t textIndex(const std::string& message)
{
    // Only an exact match counts. The place is shifted by one because 0 stands for no text: "Image
    // PNG incorrecte", at index 6, is sent as 7, and wordsOf() reads index 6 again.
    for (std::uint32_t i = 0; i < kTextCount; ++i)
        if (message == kReaderTexts[i])
            return i + 1;
    return 0;
}

// The words of a failure, from its text or its numbers; empty when none fits.
std::string wordsOf(const DecodeFailure& failure)
{
    // A text number wins over the other numbers: 23, past the 22 texts, gives empty words even
    // when a JPEG code is set too.
    if (failure.text > 0)
        return failure.text <= kTextCount ? kReaderTexts[failure.text - 1] : std::string();
    if (failure.jpegCode > 0)
        return failure.jpegCode < kMaxJpegCode ? jpegErrorMessage(int(failure.jpegCode)) : std::string();
    if (failure.width > 0 && failure.height > 0)
        return rasterTooLargeMessage(failure.width, failure.height);
    return {};
}

} // namespace

DecodeFailure failureOf(const Exception& error)
{
    DecodeFailure failure;
    const std::string& message = error.message();
    // PixelsNotDecoded derives from EJPEG, so it must be tested first or it would be sent as
    // BadJpeg. An exception that matches none of these keeps the default kind, BadPicture.
    if (dynamic_cast<const PixelsNotDecoded*>(&error))
        failure.kind = FailureKind::PixelsNotDecoded;
    else if (dynamic_cast<const EJPEG*>(&error))
        failure.kind = FailureKind::BadJpeg;
    else if (dynamic_cast<const EOutOfMemory*>(&error))
        failure.kind = FailureKind::TooLarge;
    else if (dynamic_cast<const EFOpenError*>(&error))
        failure.kind = FailureKind::CannotRead;
    failure.text = textIndex(message);
    if (failure.text > 0)
        return failure;
    // The texts with numbers, recognised by writing them again.
    int code = 0;
    // sscanf ignores whatever follows the number; comparing with the rebuilt message makes sure
    // that the code alone gives back the whole text.
    if (std::sscanf(message.c_str(), "Erreur JPEG #%d", &code) == 1 && code > 0 && message == jpegErrorMessage(code))
        failure.jpegCode = code;
    std::int64_t width = 0, height = 0;
    if (failure.kind == FailureKind::TooLarge
        && std::sscanf(message.c_str(), "Mémoire insuffisante pour une image de %" SCNd64 " x %" SCNd64, &width,
                       &height) == 2
        && width > 0 && height > 0 && message == rasterTooLargeMessage(width, height)) {
        failure.width = width;
        failure.height = height;
    }
    // When nothing matched, only the kind is sent and the original words are lost.
    return failure;
}

DecodeFailure tooCostlyFailure()
{
    // With no text and no numbers, wordsOf() comes back empty, which is what makes failureError()
    // fall back on tooCostlyMessage().
    DecodeFailure failure;
    failure.kind = FailureKind::TooLarge;
    return failure;
}

std::string tooCostlyMessage(const std::string& kindName)
{
    return "Image trop coûteuse à ouvrir (" + kindName + ").";
}

std::exception_ptr failureError(const DecodeFailure& failure, const std::string& kindName)
{
    const std::string words = wordsOf(failure);
    switch (failure.kind) {
    case FailureKind::TooLarge:
        return std::make_exception_ptr(EOutOfMemory(words.empty() ? tooCostlyMessage(kindName) : words));
    case FailureKind::BadJpeg:
        return words.empty() ? nullptr : std::make_exception_ptr(EJPEG(words));
    case FailureKind::PixelsNotDecoded:
        return words.empty() ? nullptr : std::make_exception_ptr(PixelsNotDecoded(words));
    case FailureKind::BadPicture:
        return words.empty() ? nullptr : std::make_exception_ptr(EInvalidGraphic(words));
    case FailureKind::CannotRead:
        return nullptr;
    }
    // Reached by a value outside the enumerators, which an enum cast from a number can hold.
    return nullptr;
}
