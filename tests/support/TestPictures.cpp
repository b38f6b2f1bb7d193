/*
 * Makes in-memory pictures for tests, either patterned or of one colour. testPicture draws its
 * noise from a seeded generator, so the same size and seed repeat the same pixels.
 */
#include "tests/support/TestPictures.h"

#include "imaging/Bitmap.h"

#include <algorithm>
#include <random>

QImage testPicture(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-24, 24);
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        // Each row is fetched anew because QImage pads rows to four bytes: three RGB pixels take
        // 12 bytes, not 9.
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const bool edge = ((x / 7) + (y / 5)) % 3 == 0;
            // The last column reaches 255. The max avoids dividing by zero when the picture is one
            // pixel wide.
            const int r = 255 * x / std::max(1, width - 1);
            const int g = 255 * y / std::max(1, height - 1);
            const int b = edge ? 230 : 40;
            row[x * 3 + 0] = uchar(std::clamp(r + noise(random), 0, 255));
            row[x * 3 + 1] = uchar(std::clamp(g + noise(random), 0, 255));
            row[x * 3 + 2] = uchar(std::clamp(b + noise(random), 0, 255));
        }
    }
    return image;
}

Picture bitmapPicture(const QImage& pixels)
{
    Picture picture;
    picture.setGraphic(std::make_unique<Bitmap>(pixels));
    return picture;
}

Picture solidPicture(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(color);
    return bitmapPicture(image);
}
