#pragma once

#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The JPEG codec over libjpeg. Every libjpeg call of the program is behind
// these functions; libjpeg's errors come out as EJPEG ("Erreur JPEG #%d", the
// number being libjpeg's message code), its warnings are ignored, and a raster
// too large for memory comes out as EOutOfMemory.

struct JpegHeader {
    int width = 0;        // as stored in the frame header
    int height = 0;
    bool grayscale = false;
    bool progressive = false;  // more than one scan
    int orientation = 1;  // Exif orientation tag (1 to 8), 1 without one
    int components = 3;   // colour components of the frame: 1, 3 or 4
    bool invertedCmyk = false;  // four components under an Adobe marker: 255 means no ink
};

// The message of a JPEG file that holds no picture: no bytes, or no frame.
inline constexpr const char* kBadJpegMessage = "Image JPEG incorrecte.";

// libjpeg out of memory while it decodes.
inline constexpr const char* kJpegOutOfMemoryMessage = "Mémoire insuffisante pour traiter l'image JPEG";

// "Erreur JPEG #<code>", the code being libjpeg's message code.
std::string jpegErrorMessage(int code);

// Reads the header of a JPEG file held in memory; a datastream without a frame
// raises EJPEG with kBadJpegMessage.
JpegHeader readJpegHeader(const std::uint8_t* data, std::size_t size);

// The ICC profile of a JPEG file (APP2, possibly over several markers), empty
// when it has none; read from the markers, without decoding the pixels.
QByteArray readJpegIccProfile(const std::uint8_t* data, std::size_t size);

struct JpegDecodeOptions {
    bool grayscale = false;   // ask for gray output
    bool eightBit = false;    // quantise colours (8-bit pixel format)
    bool fastDct = false;     // integer inverse DCT in place of the float one
    bool smoothing = true;    // block smoothing
    int scaleDenominator = 1; // 1, 2, 4 or 8
    bool upright = true;      // turn the raster by the Exif orientation tag
};

// Decodes a JPEG file: RGB888 for colour output; an 8-bit indexed raster of at
// most 236 colours when quantised, which gray output always is. Four-component
// (CMYK) files are read as Adobe's inverted CMYK, marker or not, as libjpeg's
// own tools and the common decoders do. An embedded ICC profile (APP2, possibly
// over several markers) other than sRGB has the colours converted to sRGB.
QImage decodeJpeg(const std::uint8_t* data, std::size_t size, const JpegDecodeOptions& options);

struct JpegEncodeOptions {
    int quality = 90;
    bool grayscale = false;
    bool progressive = false;
};

// Encodes a raster (converted to RGB888 first unless it already is) into a
// complete JPEG file, replacing the contents of out.
void encodeJpeg(const QImage& raster, const JpegEncodeOptions& options, std::vector<std::uint8_t>& out);

// The quantisation tables of a JPEG file in natural order, slot by slot
// (only the defined slots).
std::vector<std::array<std::uint16_t, 64>> readJpegQuantTables(const std::uint8_t* data, std::size_t size);
