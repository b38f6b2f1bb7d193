/*
 * Brings a raster upright with at most one mirroring and one turn, both chosen by the orientation
 * number.
 */
#include "imaging/ExifOrientation.h"

#include <QTransform>

QImage turnUpright(const QImage& image, int orientation)
{
    // Mirror first (2, 4, 5, 7), then turn clockwise (3: 180, 6 and 7: 90, 5 and 8: 270).
    const bool mirrorHorizontally = orientation == 2 || orientation == 5 || orientation == 7;
    const bool mirrorVertically = orientation == 4;
    int turn = 0;
    switch (orientation) {
    case 3: turn = 180; break;
    case 6: case 7: turn = 90; break;
    case 5: case 8: turn = 270; break;
    default: break;
    }
    if (!mirrorHorizontally && !mirrorVertically && turn == 0)
        return image;
    QImage result = mirrorHorizontally || mirrorVertically ? image.mirrored(mirrorHorizontally, mirrorVertically) : image;
    // For 5, a row A B is now B A, and turning makes it a column with A on top; turning first
    // would put B there.
    if (turn != 0)
        result = result.transformed(QTransform().rotate(turn));
    return result;
}
