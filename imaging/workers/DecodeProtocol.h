#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What the program and a decoding worker say to each other over their
// socket: fixed-size messages of plain data, each read whole or not at all.
// The program sends one DecodeRequest with the opened file's descriptor; the
// worker answers with any number of DeclaredSize messages (the picture's size
// as its header says, before the raster is made, so that the program can
// grant it the time and memory such a picture needs), then one DecodeOutcome,
// with the descriptor of a sealed memfd when it decoded. Everything that
// comes from a worker is checked by its parse function: a worker that runs a
// hostile file may say anything.

inline constexpr std::uint32_t kDecodeProtocolMagic = 0x43444b31;  // "CDK1"
inline constexpr std::size_t kDecodeMessageSize = 512;
using DecodeMessage = std::array<std::uint8_t, kDecodeMessageSize>;

enum class DecodeMode : std::uint32_t {
    Opened = 1,   // as Ouvrir keeps it: a JPEG file comes back as its pixels
    Picture = 2,  // as the readers give it: a JPEG file keeps its coded data
};

struct DecodeRequest {
    DecodeMode mode = DecodeMode::Opened;
    std::string extension;  // lower case, without its dot, at most 15 bytes
    std::int64_t rasterByteLimit = 0;
    // A box in pixels (0 x 0 for none): a JPEG file read in Opened mode is
    // first sent as a Preview at the smallest DCT scale that covers it.
    std::int32_t previewWidth = 0;
    std::int32_t previewHeight = 0;
    // The program reads the rows while they are decoded: a JPEG file read in
    // Opened mode whose rows are final as they come (no profile, upright)
    // first sends them as Rows, then RowsDecoded as they are decoded.
    bool rowsAsDecoded = false;
};

enum class MessageType : std::uint32_t {
    Ready = 1,
    DeclaredSize = 2,
    Decoded = 3,
    Failed = 4,
    Request = 5,
    Preview = 6,  // a Bitmap at a reduced scale, before the outcome; laid out as Decoded
    // The RGB888 Bitmap's memory while it is decoded, sealed against any
    // change of size only; laid out as Decoded. The outcome's memfd is then
    // this one, sealed whole.
    Rows = 7,
    RowsDecoded = 8,  // how many of those rows are decoded
};

// Sent once by a worker when its sandbox is in place.
struct WorkerReady {
    bool namespaces = false;  // new user and network namespaces entered
};

struct DeclaredSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

enum class DecodedKind : std::uint32_t { Bitmap = 1, Icon = 2, Raster = 3, Jpeg = 4 };

// The facts a JPEG picture keeps beside its coded bytes.
struct JpegFacts {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool grayscale = false;
    bool progressive = false;
    bool invertedCmyk = false;
    std::int32_t components = 3;
};

// The raster formats a worker may send, by their QImage::Format numbers
// (checked against Qt's where the program makes its QImage).
inline constexpr std::uint32_t kFormatMono = 1, kFormatMonoLsb = 2, kFormatIndexed8 = 3, kFormatRgb32 = 4,
                               kFormatArgb32 = 5, kFormatArgb32Pm = 6, kFormatRgb16 = 7, kFormatRgb888 = 13,
                               kFormatRgbx8888 = 16, kFormatRgba8888 = 17, kFormatRgba8888Pm = 18,
                               kFormatGrayscale8 = 24, kFormatRgbx64 = 25, kFormatRgba64 = 26,
                               kFormatRgba64Pm = 27, kFormatGrayscale16 = 28, kFormatBgr888 = 29;

// A decoded picture. The memfd holds, in this order: the raster rows
// (height x bytesPerLine, none when the picture has no raster), the colour
// table (colourCount 32-bit entries) and the coded bytes (codedBytes): those
// of a JPEG picture, or the file bytes a GIF keeps.
struct DecodedPicture {
    DecodedKind kind = DecodedKind::Raster;
    std::string formatName;  // the RasterGraphic's kind name, at most 31 bytes
    bool hasRaster = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t imageFormat = 0;  // a QImage::Format value
    std::int64_t bytesPerLine = 0;
    std::uint32_t colourCount = 0;
    std::int64_t codedBytes = 0;
    JpegFacts jpeg;
};

// The kind of error the program raises for a failure (FailureTexts.h says
// in which words).
enum class FailureKind : std::uint32_t {
    BadPicture = 1,
    BadJpeg = 2,
    TooLarge = 3,
    CannotRead = 4,
    PixelsNotDecoded = 5,  // a JPEG file read, its pixels did not decode
};

// Numbers only: which of the program's texts (from 1; 0 for none), or the
// numbers of a text that has some.
struct DecodeFailure {
    FailureKind kind = FailureKind::BadPicture;
    std::uint32_t text = 0;
    std::int64_t jpegCode = 0;  // libjpeg's message code
    std::int64_t width = 0;  // of a picture too large
    std::int64_t height = 0;
};

DecodeMessage encodeRequest(const DecodeRequest& request);
DecodeMessage encodeReady(const WorkerReady& ready);
DecodeMessage encodeDeclaredSize(const DeclaredSize& size);
DecodeMessage encodeDecoded(const DecodedPicture& picture);
DecodeMessage encodeFailure(const DecodeFailure& failure);
DecodeMessage encodePreview(const DecodedPicture& picture);
DecodeMessage encodeRows(const DecodedPicture& picture);
DecodeMessage encodeRowsDecoded(std::int64_t rows);

// The type of a message, or nothing when it is not one of ours.
std::optional<MessageType> messageType(const DecodeMessage& message);
std::optional<DecodeRequest> parseRequest(const DecodeMessage& message);
std::optional<WorkerReady> parseReady(const DecodeMessage& message);
std::optional<DeclaredSize> parseDeclaredSize(const DecodeMessage& message);
// Also checks the numbers against each other: a known format, rows long
// enough for the width, sizes that cannot overflow.
std::optional<DecodedPicture> parseDecoded(const DecodeMessage& message);
std::optional<DecodeFailure> parseFailure(const DecodeMessage& message);
// A Bitmap with a raster and nothing else.
std::optional<DecodedPicture> parsePreview(const DecodeMessage& message);
// An RGB888 Bitmap with a raster and nothing else.
std::optional<DecodedPicture> parseRows(const DecodeMessage& message);
std::optional<std::int64_t> parseRowsDecoded(const DecodeMessage& message);

// The bytes the memfd of a decoded picture must hold at least.
std::int64_t sharedBytesNeeded(const DecodedPicture& picture);

// Sends one message, with a descriptor when fd >= 0. False when the peer is gone.
bool sendDecodeMessage(int socket, const DecodeMessage& message, int fd = -1);

enum class ReceiveStatus { Message, WouldBlock, Closed, Malformed };
// Receives one whole message and the descriptor that came with it (-1 when
// none; the caller owns it). A short message, or more than one descriptor,
// is Malformed (the descriptors are closed).
ReceiveStatus receiveDecodeMessage(int socket, DecodeMessage& message, int& fd);
