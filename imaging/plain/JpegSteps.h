#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The steps of the JPEG codec over libjpeg, on plain memory. Every libjpeg
// call of the program is here; libjpeg's errors come out as EJPEG ("Erreur
// JPEG #%d", the number being libjpeg's message code), its warnings are
// ignored, and a raster too large for memory comes out as EOutOfMemory.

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

// The largest DCT scale denominator (8, 4 or 2) whose picture, turned
// upright, still covers the box; 1 when none does.
int previewDenominator(const JpegHeader& header, std::int32_t boxWidth, std::int32_t boxHeight);

// The ICC profile of a JPEG file (APP2, possibly over several markers), empty
// when it has none; read from the markers, without decoding the pixels.
std::vector<std::uint8_t> readJpegIccBytes(const std::uint8_t* data, std::size_t size);

// The quantisation tables of a JPEG file in natural order, slot by slot
// (only the defined slots).
std::vector<std::array<std::uint16_t, 64>> readJpegQuantTables(const std::uint8_t* data, std::size_t size);

struct JpegDecodeOptions {
    bool grayscale = false;   // ask for gray output
    bool eightBit = false;    // quantise colours (8-bit pixel format)
    bool fastDct = false;     // integer inverse DCT in place of the float one
    bool smoothing = true;    // block smoothing
    int scaleDenominator = 1; // 1, 2, 4 or 8
    bool upright = true;      // turn the raster by the Exif orientation tag
};

// Told, from within libjpeg's loop (so it must not throw), how many rows
// are decoded so far, after each batch of them.
struct RowProgress {
    void (*decoded)(void* context, int rows) = nullptr;
    void* context = nullptr;
};

// Rows that are still being made while they are encoded: before each batch
// the encoder calls wait (it must not throw) for that many rows to be there;
// false stops the encoding, which then fails.
struct RowSupply {
    bool (*wait)(void* context, int rows) = nullptr;
    void* context = nullptr;
};

// One decoding of a JPEG file, in two steps: the header (on construction),
// then every row into memory of the caller's. Colour output is RGB, three
// bytes a pixel; quantised output, which gray output always is, one byte a
// pixel indexing at most 236 colours. Four-component (CMYK) files are read as
// Adobe's inverted CMYK, marker or not, as libjpeg's own tools and the common
// decoders do, and brought to RGB through their ICC profile when they have
// one. The pixels are not turned by the orientation, and the colours of other
// files are left under their profile.
class JpegDecoding {
public:
    JpegDecoding(const std::uint8_t* data, std::size_t size, const JpegDecodeOptions& options);
    ~JpegDecoding();
    JpegDecoding(const JpegDecoding&) = delete;
    JpegDecoding& operator=(const JpegDecoding&) = delete;

    // The output's size, before any turn.
    int width() const;
    int height() const;
    bool indexed() const;
    bool cmyk() const;
    int orientation() const;
    const std::vector<std::uint8_t>& iccProfile() const { return icc_; }
    // The coefficients held whole beside the raster while a progressive file
    // is read (none for a file read in one pass).
    std::int64_t coefficientBytes() const;

    // Decodes every row into bits (rows stride bytes apart, rasterBytes in
    // all, which count against the memory limit with the coefficients).
    void decodeInto(unsigned char* bits, std::ptrdiff_t stride, std::int64_t rasterBytes,
                    const RowProgress& progress = {});
    // The palette of indexed output, once decoded; grey entries have r = g = b.
    const std::vector<std::array<std::uint8_t, 3>>& colours() const { return colours_; }

private:
    // libjpeg's decompressor and what its steps share, of a type of JpegSteps.cpp.
    std::unique_ptr<void, void (*)(void*)> state_;
    std::vector<std::uint8_t> icc_;
    std::vector<std::array<std::uint8_t, 3>> colours_;
};

struct JpegEncodeOptions {
    int quality = 90;
    bool grayscale = false;
    bool progressive = false;
};

// Fails with EJPEG for sides that the JPEG format cannot store.
void checkJpegDimensions(int width, int height);

// Encodes rows of red, green, blue triples, stride bytes apart, into a
// complete JPEG file, replacing the contents of out (nothing for no pixels).
void encodeJpegRows(const unsigned char* bits, std::ptrdiff_t stride, int width, int height,
                    const JpegEncodeOptions& options, std::vector<std::uint8_t>& out, const RowSupply& supply = {});
