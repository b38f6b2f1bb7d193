#pragma once

#include "imaging/readers/DecoderServices.h"

// The JPEG XL decoder over libjxl, in a module of its own (see
// imaging/readers/ReaderModules.h); imaging/readers/JxlPicture.h says what it gives.
extern "C" void corveluneDecodeJxl(const DecoderServices* program, const QByteArray* bytes,
                                   std::int64_t maxPixels, QImage* image);
inline constexpr const char* kJxlModule = "corvelune_jxl.so";
inline constexpr const char* kJxlDecodeSymbol = "corveluneDecodeJxl";
