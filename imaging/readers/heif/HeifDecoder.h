#pragma once

#include "imaging/readers/DecoderServices.h"

// The HEIF, HEIC and AVIF decoder over libheif, in a module of its own (see
// imaging/readers/ReaderModules.h); imaging/readers/HeifPicture.h says what it gives.
extern "C" void corveluneDecodeHeif(const DecoderServices* program, const QByteArray* bytes,
                                    std::int64_t maxPixels, QImage* image);
inline constexpr const char* kHeifModule = "corvelune_heif.so";
inline constexpr const char* kHeifDecodeSymbol = "corveluneDecodeHeif";
