/*
 * Composes GIF files whose frames are meant to be seen together, as tiles or layers of one
 * picture. The file is first parsed into a screen and a list of frames, then that list is tested
 * for delays and disposals that would make it an animation. Only after both steps is a canvas made
 * and each frame drawn over it in file order. The test and the composition each parse the bytes
 * anew, so neither needs the other to be called first.
 */
#include "imaging/RasterLimits.h"
#include "imaging/readers/GifOneInstant.h"

#include "imaging/readers/GifImageData.h"
#include "imaging/plain/ReaderErrors.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    // Points into the file's bytes, which must outlive the frame.
    const std::uint8_t* colours = nullptr;  // RGB triples
    int colourCount = 0;
    int transparent = -1;
    int delay = 0;
    int disposal = 0;
    int minimumCodeSize = 0;
    QByteArray codes;
};

struct Screen {
    int width = 0, height = 0;
    std::vector<Frame> frames;
};

// The logical screen and every frame, up to the trailer; none when the
// blocks cannot be followed to the end, or a frame leaves the screen.
std::optional<Screen> readFrames(const QByteArray& bytes)
{
    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    // 13 bytes are the signature and the screen descriptor, so the reads dereferenced below cannot
    // run out.
    if (bytes.size() < 13 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")))
        return std::nullopt;
    in.seek(6);
    Screen screen;
    screen.width = *in.u16le();
    screen.height = *in.u16le();
    const std::uint8_t packed = *in.u8();
    in.skip(2);
    const std::uint8_t* globalColours = nullptr;
    int globalCount = 0;
    if (packed & 0x80) {
        globalCount = 2 << (packed & 7);
        globalColours = in.here();
        if (!in.skip(std::size_t(globalCount) * 3))
            return std::nullopt;
    }
    // Gathers the settings of a graphic control extension until the image they belong to arrives.
    Frame next;
    for (;;) {
        const auto block = in.u8();
        if (!block)
            return std::nullopt;
        if (*block == 0x3B)
            return screen;
        if (*block == 0x21) {
            const auto label = in.u8();
            if (!label)
                return std::nullopt;
            // The cursor stays on the block's size byte here, so that joinSubBlocks can step over
            // this extension like the others.
            if (*label == 0xF9 && in.remaining() >= 6 && in.here()[0] >= 4) {
                const std::uint8_t* control = in.here() + 1;
                next.disposal = (control[0] >> 2) & 7;
                next.delay = control[1] | control[2] << 8;
                next.transparent = (control[0] & 1) ? control[3] : -1;
            }
            if (!joinSubBlocks(in, nullptr))
                return std::nullopt;
            continue;
        }
        if (*block != 0x2C || in.remaining() < 10)
            return std::nullopt;
        Frame frame = next;
        // Control settings hold for one image only; without the reset they would leak into the
        // next.
        next = Frame();
        frame.left = *in.u16le();
        frame.top = *in.u16le();
        frame.width = *in.u16le();
        frame.height = *in.u16le();
        const std::uint8_t flags = *in.u8();
        frame.interlaced = flags & 0x40;
        frame.colours = globalColours;
        frame.colourCount = globalCount;
        if (flags & 0x80) {
            frame.colourCount = 2 << (flags & 7);
            frame.colours = in.here();
            if (!in.skip(std::size_t(frame.colourCount) * 3))
                return std::nullopt;
        }
        const auto minimum = in.u8();
        if (!minimum || !joinSubBlocks(in, &frame.codes))
            return std::nullopt;
        frame.minimumCodeSize = *minimum;
        // drawFrame writes to the canvas without bounds checks and depends on this.
        if (frame.left + frame.width > screen.width || frame.top + frame.height > screen.height)
            return std::nullopt;
        screen.frames.push_back(std::move(frame));
    }
}

bool oneInstant(const Screen& screen)
{
    // A single frame has nothing to be composed with and is not accepted.
    if (screen.frames.size() < 2)
        return false;
    // The last frame is left out: nothing is drawn after it, so its delay and disposal do not
    // alter the result.
    for (std::size_t i = 0; i + 1 < screen.frames.size(); ++i)
        if (screen.frames[i].delay != 0 || screen.frames[i].disposal > 1)
            return false;
    return true;
}

// The row of the frame that its n-th row of data fills: interlaced frames
// come in four passes.
int frameRow(int n, int height, bool interlaced)
{
    if (!interlaced)
        return n;
    constexpr int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        // Rows in this pass, rounded up. With height 10 the passes hold 2, 1, 2 and 5 rows, so
        // data row 3 skips the first two passes and lands on row 2.
        const int rows = height > starts[pass] ? (height - starts[pass] + steps[pass] - 1) / steps[pass] : 0;
        if (n < rows)
            return starts[pass] + n * steps[pass];
        n -= rows;
    }
    return height;
}

// Decodes the frame's LZW codes and draws its pixels as they come, stopping
// at the frame's last pixel: the work is bounded by the frame and its data.
void drawFrame(const Frame& frame, QImage& canvas)
{
    const int minimum = frame.minimumCodeSize;
    // The upper limit keeps single indices within a byte and the palette's 256 entries. A frame
    // outside the range is left undrawn.
    if (minimum < 2 || minimum > 8 || frame.width == 0 || frame.height == 0)
        return;
    std::array<QRgb, 256> palette;
    // Indices beyond the frame's colour table come out black.
    palette.fill(qRgb(0, 0, 0));
    for (int i = 0; i < frame.colourCount && i < 256; ++i)
        palette[std::size_t(i)] = qRgb(frame.colours[3 * i], frame.colours[3 * i + 1], frame.colours[3 * i + 2]);

    const std::int64_t total = std::int64_t(frame.width) * frame.height;
    std::int64_t drawn = 0;
    QRgb* row = nullptr;
    const auto put = [&](int index) {
        const int x = int(drawn % frame.width);
        if (x == 0)
            row = reinterpret_cast<QRgb*>(
                canvas.scanLine(frame.top + frameRow(int(drawn / frame.width), frame.height, frame.interlaced)));
        // A transparent pixel keeps what earlier frames drew there, but still counts as drawn.
        if (index != frame.transparent)
            row[frame.left + x] = palette[std::size_t(index)];
        ++drawn;
    };

    const int clear = 1 << minimum;
    // A table entry is the string of its prefix plus one suffix index; first holds the string's
    // first index, which saves walking back for it. The tables need no reset at a clear code,
    // because walkLzwCodes refuses codes above the next entry.
    std::array<std::uint16_t, 4096> prefix{};
    std::array<std::uint8_t, 4096> suffix{}, first{};
    std::array<std::uint8_t, 4096> stack{};
    for (int i = 0; i < clear; ++i)
        suffix[std::size_t(i)] = first[std::size_t(i)] = std::uint8_t(i);

    walkLzwCodes(frame.codes, minimum, [&](int code, int previous, int next) {
        if (previous < 0) {
            put(code);
            return drawn < total;
        }
        // The string of the code, last index first; a code not yet in the
        // table is the previous string and its own first index.
        std::size_t depth = 0;
        int walk = code == next ? previous : code;
        // If the previous string is 5 7, a code equal to next stands for 5 7 5. The last index
        // goes on the stack first because the stack is emptied from its top.
        if (code == next)
            stack[depth++] = first[std::size_t(previous)];
        while (walk >= clear && depth < stack.size()) {
            stack[depth++] = suffix[std::size_t(walk)];
            walk = prefix[std::size_t(walk)];
        }
        if (depth < stack.size())
            stack[depth++] = std::uint8_t(walk);
        // A string may run past the frame's end, so the pixel count is tested for every index.
        while (depth > 0 && drawn < total)
            put(stack[--depth]);
        if (next < 4096) {
            // The new entry is the previous string extended by the first index of the current one,
            // which is the previous string's own first index when the code is the entry being
            // made.
            prefix[std::size_t(next)] = std::uint16_t(previous);
            first[std::size_t(next)] = first[std::size_t(previous)];
            suffix[std::size_t(next)] = first[std::size_t(code == next ? previous : code)];
        }
        return drawn < total;
    });
}

} // namespace

bool gifFramesShareOneInstant(const QByteArray& bytes)
{
    const std::optional<Screen> screen = readFrames(bytes);
    return screen && oneInstant(*screen);
}

QImage composeGifFrames(const QByteArray& bytes)
{
    const std::optional<Screen> screen = readFrames(bytes);
    if (!screen || !oneInstant(*screen))
        throwBadPicture();
    checkRasterDimensions(screen->width, screen->height, 4);
    QImage canvas(screen->width, screen->height, QImage::Format_ARGB32);
    checkRasterAllocated(canvas, screen->width, screen->height);
    // A new QImage is uninitialised, and areas that no frame covers must come out transparent.
    canvas.fill(Qt::transparent);
    for (const Frame& frame : screen->frames)
        drawFrame(frame, canvas);
    return canvas;
}
