/*
 * Checks turnRowsUpright on small patterned pictures: each is turned by all eight EXIF
 * orientations into a raw buffer, which must match what turnUpright makes of the same QImage.
 */
#include "imaging/ExifOrientation.h"
#include "imaging/plain/Orientation.h"
#include "imaging/plain/RasterLimit.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/ImageComparison.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// QImage's mirrors and turns are the oracle: the rows turned here, for every
// orientation, have its pixels, rows padded to 4 bytes on both sides.
TEST(TurnRowsUpright, GivesTheTurnOfQImage)
{
    struct Case {
        int width, height;
    };
    // Wide, tall and square pictures, with a single pixel, row and column as edge cases. Five RGB
    // pixels take 15 bytes, so their row has one byte of padding.
    const Case cases[] = {{5, 3}, {3, 5}, {1, 1}, {7, 1}, {1, 6}, {4, 4}};
    for (const Case& c : cases) {
        for (const int bytesPerPixel : {1, 3}) {
            QImage in(c.width, c.height, bytesPerPixel == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
            // No two bytes of one picture are equal, so a misplaced pixel or swapped channel
            // shows: x = 2, y = 1 gives 1 + 14 + 53 = 68.
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width * bytesPerPixel; ++x)
                    in.scanLine(y)[x] = static_cast<uchar>(1 + x * 7 + y * 53);
            for (int orientation = 1; orientation <= 8; ++orientation) {
                SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", "
                             + std::to_string(bytesPerPixel) + " bytes, orientation " + std::to_string(orientation));
                const bool sideways = turnsSides(orientation);
                const int width = sideways ? c.height : c.width;
                const int height = sideways ? c.width : c.height;
                const auto stride = std::ptrdiff_t(rgbRasterBytes(width, 1, bytesPerPixel));
                // The pattern above never yields 0xee, so a pixel left unwritten cannot match.
                std::vector<uchar> out(std::size_t(stride) * std::size_t(height), 0xee);
                turnRowsUpright(in.constBits(), in.bytesPerLine(), c.width, c.height, bytesPerPixel, orientation,
                                out.data(), stride);
                // This QImage borrows the buffer without copying, so out must outlive it.
                const QImage turned(out.data(), width, height, stride, in.format());
                EXPECT_CHECK(sameImage(turned, turnUpright(in, orientation)));
            }
        }
    }
}
