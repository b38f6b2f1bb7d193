/*
 * Packs what a decoding worker and the program tell each other into fixed-size records, and
 * unpacks them with checks on the values. An encode function puts its fields through Writer; the
 * parse function for that type gets them through Reader in the same order and widths, so the two
 * must change together. Parsers give nullopt for a record of another type or with values they
 * refuse, and the caller then has nothing half-filled to use. sendDecodeMessage and
 * receiveDecodeMessage carry one record over a socket, with at most one file descriptor beside it.
 */
#include "imaging/workers/DecodeProtocol.h"


#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Fields one after the other from offset 8, in the machine's byte order
// (both ends are the same program's build).
class Writer {
public:
    explicit Writer(MessageType type)
    {
        // Bytes that no field covers stay zero; putText counts on this for the end of its text.
        message_.fill(0);
        put(kDecodeProtocolMagic);
        put(static_cast<std::uint32_t>(type));
    }
    // The argument's type sets the width of the field, so it must be the type that the parser
    // gets. Copying by memcpy matters because fields are packed without padding: in a request the
    // mode takes bytes 8 to 11 and the extension 12 to 27, which puts the 64-bit raster limit at
    // 28.
    template <typename T> void put(T value)
    {
        std::memcpy(message_.data() + offset_, &value, sizeof value);
        offset_ += sizeof value;
    }
    // The last byte of the room is left as the terminator that getText looks for, so a longer text
    // is cut: 20 characters in a room of 16 keep their first 15. The offset moves by the whole
    // room whatever the length.
    void putText(const std::string& text, std::size_t room)
    {
        std::memcpy(message_.data() + offset_, text.data(), std::min(text.size(), room - 1));
        offset_ += room;
    }
    const DecodeMessage& message() const { return message_; }

private:
    DecodeMessage message_{};
    std::size_t offset_ = 0;
};

class Reader {
public:
    // Skips the magic number and the type, which the parsers check through isType first. The
    // message is held by reference and must outlive the reader.
    explicit Reader(const DecodeMessage& message) : message_(message), offset_(8) {}
    template <typename T> T get()
    {
        T value;
        std::memcpy(&value, message_.data() + offset_, sizeof value);
        offset_ += sizeof value;
        return value;
    }
    bool getFlag() { return get<std::uint8_t>() != 0; }
    // A text must end within its room.
    std::optional<std::string> getText(std::size_t room)
    {
        const char* start = reinterpret_cast<const char*>(message_.data() + offset_);
        offset_ += room;
        // The search stops at the end of the room, so an unterminated text cannot run on into the
        // next fields.
        const void* end = std::memchr(start, 0, room);
        if (!end)
            return std::nullopt;
        return std::string(start, static_cast<const char*>(end));
    }

private:
    const DecodeMessage& message_;
    std::size_t offset_;
};

constexpr std::size_t kExtensionRoom = 16;
constexpr std::size_t kFormatNameRoom = 32;
// 16,777,216 pixels; small enough that the size products computed from accepted sides stay within
// 64 bits.
constexpr std::int64_t kMaxSide = std::int64_t(1) << 24;
constexpr std::int64_t kMaxSharedBytes = std::int64_t(16) << 30;

// A nullopt from messageType equals no type, so a record with a wrong magic number fails here too.
bool isType(const DecodeMessage& message, MessageType type)
{
    return messageType(message) == type;
}

// Formats the readers give, by their QImage::Format numbers, with the bits
// of a pixel; anything else from a worker is nonsense.
struct KnownFormat {
    std::uint32_t format;
    int bitsPerPixel;
};
constexpr KnownFormat kKnownFormats[] = {
    {kFormatMono, 1},     {kFormatMonoLsb, 1},   {kFormatIndexed8, 8},   {kFormatRgb32, 32},
    {kFormatArgb32, 32},  {kFormatArgb32Pm, 32}, {kFormatRgb16, 16},     {kFormatRgb888, 24},
    {kFormatRgbx8888, 32}, {kFormatRgba8888, 32}, {kFormatRgba8888Pm, 32}, {kFormatGrayscale8, 8},
    {kFormatRgbx64, 64},  {kFormatRgba64, 64},   {kFormatRgba64Pm, 64},  {kFormatGrayscale16, 16},
    {kFormatBgr888, 24},
};

// The bits of a pixel of a known format; 0 for any other.
int bitsPerPixelOf(std::uint32_t format)
{
    for (const KnownFormat& known : kKnownFormats)
        if (known.format == format)
            return known.bitsPerPixel;
    return 0;
}

// Refuses control characters as well as broken sequences; an empty text passes.
bool validUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f)
            return false;
        // How many continuation bytes the lead byte announces: 0xe2 shifted right by 4 is 0xe, so
        // two must follow and i + 2 must still lie inside the text. A continuation byte in the
        // lead position gives -1. The leads 0xc0 and 0xc1 get 1 here but are refused below, as
        // they could only spell ASCII in two bytes.
        int follow = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        if (follow < 0 || (c >= 0x80 && c < 0xc2) || i + std::size_t(follow) >= text.size())
            return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(text[i + std::size_t(k)]) & 0xc0) != 0x80)
                return false;
        i += std::size_t(follow) + 1;
    }
    return true;
}

} // namespace

DecodeMessage encodeRequest(const DecodeRequest& request)
{
    Writer w(MessageType::Request);
    w.put(static_cast<std::uint32_t>(request.mode));
    w.putText(request.extension, kExtensionRoom);
    w.put(request.rasterByteLimit);
    w.put(request.previewWidth);
    w.put(request.previewHeight);
    // Flags travel as one byte, the width getFlag reads.
    w.put(std::uint8_t(request.rowsAsDecoded));
    return w.message();
}

DecodeMessage encodeReady(const WorkerReady& ready)
{
    Writer w(MessageType::Ready);
    w.put(std::uint8_t(ready.namespaces));
    return w.message();
}

DecodeMessage encodeDeclaredSize(const DeclaredSize& size)
{
    Writer w(MessageType::DeclaredSize);
    w.put(size.width);
    w.put(size.height);
    return w.message();
}

namespace {

// Decoded, Preview and Rows share this layout and differ in their type alone, which is why
// parseDecodedAs can read all three.
DecodeMessage encodeDecodedAs(MessageType type, const DecodedPicture& p)
{
    Writer w(type);
    w.put(static_cast<std::uint32_t>(p.kind));
    w.putText(p.formatName, kFormatNameRoom);
    w.put(std::uint8_t(p.hasRaster));
    w.put(p.width);
    w.put(p.height);
    w.put(p.imageFormat);
    w.put(p.bytesPerLine);
    w.put(p.colourCount);
    w.put(p.codedBytes);
    w.put(p.jpeg.width);
    w.put(p.jpeg.height);
    w.put(std::uint8_t(p.jpeg.grayscale));
    w.put(std::uint8_t(p.jpeg.progressive));
    w.put(std::uint8_t(p.jpeg.invertedCmyk));
    w.put(p.jpeg.components);
    return w.message();
}

} // namespace

DecodeMessage encodeDecoded(const DecodedPicture& p)
{
    return encodeDecodedAs(MessageType::Decoded, p);
}

DecodeMessage encodePreview(const DecodedPicture& p)
{
    return encodeDecodedAs(MessageType::Preview, p);
}

DecodeMessage encodeRows(const DecodedPicture& p)
{
    return encodeDecodedAs(MessageType::Rows, p);
}

DecodeMessage encodeRowsDecoded(std::int64_t rows)
{
    Writer w(MessageType::RowsDecoded);
    w.put(rows);
    return w.message();
}

DecodeMessage encodeFailure(const DecodeFailure& failure)
{
    Writer w(MessageType::Failed);
    w.put(static_cast<std::uint32_t>(failure.kind));
    w.put(failure.text);
    w.put(failure.jpegCode);
    w.put(failure.width);
    w.put(failure.height);
    return w.message();
}

std::optional<MessageType> messageType(const DecodeMessage& message)
{
    std::uint32_t magic, type;
    std::memcpy(&magic, message.data(), 4);
    std::memcpy(&type, message.data() + 4, 4);
    // The range is tested before the cast, so a number outside 1 to 8 never becomes a MessageType.
    // A new type needs this upper bound raised, or its messages are refused.
    if (magic != kDecodeProtocolMagic || type < 1 || type > 8)
        return std::nullopt;
    return static_cast<MessageType>(type);
}

std::optional<DecodeRequest> parseRequest(const DecodeMessage& message)
{
    if (!isType(message, MessageType::Request))
        return std::nullopt;
    Reader r(message);
    DecodeRequest request;
    const auto mode = r.get<std::uint32_t>();
    if (mode != 1 && mode != 2)
        return std::nullopt;
    request.mode = static_cast<DecodeMode>(mode);
    const auto extension = r.getText(kExtensionRoom);
    if (!extension)
        return std::nullopt;
    request.extension = *extension;
    request.rasterByteLimit = r.get<std::int64_t>();
    request.previewWidth = r.get<std::int32_t>();
    request.previewHeight = r.get<std::int32_t>();
    request.rowsAsDecoded = r.getFlag();
    // The raster limit must be positive, while a preview side of 0 is accepted.
    if (request.rasterByteLimit <= 0 || request.previewWidth < 0 || request.previewHeight < 0
        || request.previewWidth > kMaxSide || request.previewHeight > kMaxSide)
        return std::nullopt;
    return request;
}

std::optional<WorkerReady> parseReady(const DecodeMessage& message)
{
    if (!isType(message, MessageType::Ready))
        return std::nullopt;
    Reader r(message);
    return WorkerReady{r.getFlag()};
}

std::optional<DeclaredSize> parseDeclaredSize(const DecodeMessage& message)
{
    if (!isType(message, MessageType::DeclaredSize))
        return std::nullopt;
    Reader r(message);
    DeclaredSize size;
    size.width = r.get<std::int64_t>();
    size.height = r.get<std::int64_t>();
    // Unlike in a failure, zero is refused here. With both sides at most 2^24 their product is at
    // most 2^48, so a pixel count cannot overflow.
    if (size.width <= 0 || size.height <= 0 || size.width > kMaxSide || size.height > kMaxSide)
        return std::nullopt;
    return size;
}

namespace {

// Takes all the fields in order first, then judges how they fit together, since each offset
// depends on the reads before it. parsePreview and parseRows narrow the result further.
std::optional<DecodedPicture> parseDecodedAs(MessageType type, const DecodeMessage& message)
{
    if (!isType(message, type))
        return std::nullopt;
    Reader r(message);
    DecodedPicture p;
    const auto kind = r.get<std::uint32_t>();
    if (kind < 1 || kind > 4)
        return std::nullopt;
    p.kind = static_cast<DecodedKind>(kind);
    const auto name = r.getText(kFormatNameRoom);
    if (!name || !validUtf8(*name))
        return std::nullopt;
    p.formatName = *name;
    p.hasRaster = r.getFlag();
    p.width = r.get<std::int32_t>();
    p.height = r.get<std::int32_t>();
    p.imageFormat = r.get<std::uint32_t>();
    p.bytesPerLine = r.get<std::int64_t>();
    p.colourCount = r.get<std::uint32_t>();
    p.codedBytes = r.get<std::int64_t>();
    p.jpeg.width = r.get<std::int32_t>();
    p.jpeg.height = r.get<std::int32_t>();
    p.jpeg.grayscale = r.getFlag();
    p.jpeg.progressive = r.getFlag();
    p.jpeg.invertedCmyk = r.getFlag();
    p.jpeg.components = r.get<std::int32_t>();

    // A palette has at most 256 entries, as many as an 8-bit index can reach.
    if (p.codedBytes < 0 || p.codedBytes > kMaxSharedBytes || p.colourCount > 256)
        return std::nullopt;
    if (p.kind == DecodedKind::Jpeg) {
        // A JPEG picture comes as its coded data, a raster beside it or not.
        if (p.codedBytes == 0 || p.jpeg.width <= 0 || p.jpeg.height <= 0 || p.jpeg.width > 65535
            || p.jpeg.height > 65535 || (p.jpeg.components != 1 && p.jpeg.components != 3 && p.jpeg.components != 4))
            return std::nullopt;
    } else if (!p.hasRaster || (p.codedBytes != 0 && p.kind != DecodedKind::Raster)) {
        // Any other kind must bring a raster, and coded bytes may accompany it only when the kind
        // is Raster.
        return std::nullopt;
    }
    // Only a Jpeg gets here without a raster. Its raster fields must then be zero, so that
    // sharedBytesNeeded counts the coded data alone.
    if (!p.hasRaster) {
        if (p.width != 0 || p.height != 0 || p.bytesPerLine != 0 || p.colourCount != 0)
            return std::nullopt;
        return p;
    }
    if (p.width <= 0 || p.height <= 0 || p.width > kMaxSide || p.height > kMaxSide
        || bitsPerPixelOf(p.imageFormat) == 0)
        return std::nullopt;
    const std::int64_t bits = bitsPerPixelOf(p.imageFormat);
    // Bits rounded up to whole bytes: 5 pixels of 24 bits are 120 bits, so (120 + 7) / 8 = 15. The
    // checks below then accept multiples of 4 from 16 to 76 for that row.
    const std::int64_t minimalLine = (std::int64_t(p.width) * bits + 7) / 8;
    // QImage wants rows aligned on 4 bytes when it does not own them.
    if (p.bytesPerLine < minimalLine || p.bytesPerLine % 4 != 0 || p.bytesPerLine > minimalLine + 64
        || p.bytesPerLine > INT32_MAX)
        return std::nullopt;
    const bool indexed = p.imageFormat == kFormatIndexed8 || p.imageFormat == kFormatMono
                         || p.imageFormat == kFormatMonoLsb;
    // Colours belong to indexed formats only; an indexed picture may still declare none.
    if (!indexed && p.colourCount != 0)
        return std::nullopt;
    // The row is at most INT32_MAX bytes and the height at most 2^24 by now, so this product
    // cannot overflow before it is compared.
    if (p.bytesPerLine * p.height > kMaxSharedBytes)
        return std::nullopt;
    return p;
}

} // namespace

std::optional<DecodedPicture> parseDecoded(const DecodeMessage& message)
{
    return parseDecodedAs(MessageType::Decoded, message);
}

std::optional<DecodedPicture> parsePreview(const DecodeMessage& message)
{
    std::optional<DecodedPicture> p = parseDecodedAs(MessageType::Preview, message);
    // A preview is a plain bitmap: coded data beside it makes the message invalid.
    if (p && (p->kind != DecodedKind::Bitmap || !p->hasRaster || p->codedBytes != 0))
        return std::nullopt;
    return p;
}

std::optional<DecodedPicture> parseRows(const DecodeMessage& message)
{
    std::optional<DecodedPicture> p = parseDecodedAs(MessageType::Rows, message);
    // The raster needs no test of its own, because parseDecodedAs refuses a Bitmap without one.
    if (p && (p->kind != DecodedKind::Bitmap || p->imageFormat != kFormatRgb888 || p->codedBytes != 0))
        return std::nullopt;
    return p;
}

std::optional<std::int64_t> parseRowsDecoded(const DecodeMessage& message)
{
    if (!isType(message, MessageType::RowsDecoded))
        return std::nullopt;
    Reader r(message);
    const auto rows = r.get<std::int64_t>();
    // Zero is a valid count. The message carries no picture height to hold it against, so only the
    // general side limit applies.
    if (rows < 0 || rows > kMaxSide)
        return std::nullopt;
    return rows;
}

std::optional<DecodeFailure> parseFailure(const DecodeMessage& message)
{
    if (!isType(message, MessageType::Failed))
        return std::nullopt;
    Reader r(message);
    DecodeFailure failure;
    const auto kind = r.get<std::uint32_t>();
    if (kind < 1 || kind > 5)
        return std::nullopt;
    failure.kind = static_cast<FailureKind>(kind);
    failure.text = r.get<std::uint32_t>();
    failure.jpegCode = r.get<std::int64_t>();
    failure.width = r.get<std::int64_t>();
    failure.height = r.get<std::int64_t>();
    // The sizes travel as 64 bits but must fit a 32-bit int; zero is allowed.
    if (failure.jpegCode < 0 || failure.width < 0 || failure.height < 0 || failure.width > INT32_MAX || failure.height > INT32_MAX)
        return std::nullopt;
    return failure;
}

// Adds the raster, 4 bytes for each colour and the coded data. An Indexed8 picture with 50 rows of
// 100 bytes, 256 colours and no coded data needs 5000 + 1024 = 6024 bytes. For a picture that came
// through a parser each term is bounded, so the sum cannot overflow.
std::int64_t sharedBytesNeeded(const DecodedPicture& p)
{
    const std::int64_t raster = p.hasRaster ? p.bytesPerLine * p.height : 0;
    return raster + std::int64_t(p.colourCount) * 4 + p.codedBytes;
}

// A negative fd sends the record alone. The descriptor is not closed here: the receiver gets its
// own duplicate and the caller keeps this one. True means the whole record was handed over.
bool sendDecodeMessage(int socket, const DecodeMessage& message, int fd)
{
    iovec part{const_cast<std::uint8_t*>(message.data()), message.size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    // Aligned as a cmsghdr because the CMSG macros reach into the buffer through that type.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    if (fd >= 0) {
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&header);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
    }
    for (;;) {
        // MSG_NOSIGNAL turns a vanished peer into an error return; otherwise SIGPIPE would end the
        // process by default. An interrupted call has sent nothing and is repeated.
        const ssize_t sent = ::sendmsg(socket, &header, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        return sent == ssize_t(message.size());
    }
}

// Never waits for data. fd is -1 on return unless the status is Message and a descriptor came
// along; the caller then owns it and must close it.
ReceiveStatus receiveDecodeMessage(int socket, DecodeMessage& message, int& fd)
{
    fd = -1;
    iovec part{message.data(), message.size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    // Room for several descriptors although one is the limit, so that surplus ones can be seen,
    // closed and refused.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 8)];
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t got;
    do
        got = ::recvmsg(socket, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    // Errors other than an empty queue count as the end of the connection.
    if (got < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? ReceiveStatus::WouldBlock : ReceiveStatus::Closed;
    int descriptors = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        // cmsg_len includes the header, which CMSG_LEN(0) measures. With a 16-byte header, a
        // length of 20 leaves 4 bytes, one descriptor.
        const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int received;
            std::memcpy(&received, CMSG_DATA(c) + i * sizeof(int), sizeof received);
            // The kernel has already opened every received descriptor in this process, so those
            // after the first are closed at once or they would leak.
            if (descriptors++ == 0)
                fd = received;
            else
                ::close(received);
        }
    }
    // No bytes but a descriptor is not taken for a closed connection; it falls through to the next
    // check, which closes the descriptor.
    if (got == 0 && descriptors == 0)
        return ReceiveStatus::Closed;
    // A record counts whole or not at all: nothing of a short one is kept for the next call. The
    // flags reveal data or descriptors cut off by the kernel for lack of room.
    if (got != ssize_t(message.size()) || descriptors > 1 || (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        return ReceiveStatus::Malformed;
    }
    return ReceiveStatus::Message;
}
