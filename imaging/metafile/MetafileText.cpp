// The text records of the player: the logical font made a Qt font at the
// painter's scale, aligned as the text alignment asks, drawn with the
// record's advances.
#include "imaging/metafile/MetafilePlayer.h"

#include "imaging/metafile/PlayerMeasures.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace playback;

// Only the origin goes through the logical mapping. Its scale goes into the font's pixel size and
// the advances, so the glyphs are drawn under a plain shift and rotation and are neither stretched
// nor mirrored by the mapping.
void MetafilePlayer::text(QPointF p, const QString& text, const std::vector<double>& dx, unsigned options,
                           const QRectF& rect)
{
    if (pathOpen_)
        return;
    const QTransform toPainter = logicalToDest();
    if (!finite(toPainter) || !prepareDrawing())
        return;
    const unsigned align = state_.textAlign;
    if (align & gdi::TA_UPDATECP)
        p = state_.position;

    // Comes before the test for empty text, so a record without characters still paints its
    // rectangle.
    if ((options & gdi::ETO_OPAQUE) && !rect.isEmpty()
        && charge(visibleArea((toPainter * base_).mapRect(rect.normalized())))) {
        painter_.setTransform(toPainter * base_);
        painter_.fillRect(rect.normalized(), state_.backgroundColour);
    }
    if (text.isEmpty())
        return;

    const QPointF at = toPainter.map(p);
    // Lengths of mapped unit vectors, so they stay positive when an axis is flipped: a y axis
    // mapped by -0.5 gives sy = 0.5.
    const double sx = QLineF(at, toPainter.map(p + QPointF(1, 0))).length();
    const double sy = QLineF(at, toPainter.map(p + QPointF(0, 1))).length();
    const LogFont& lf = state_.font.font;

    // Font height: logical units to painter pixels; 0 means the default size.
    double size = lf.height != 0 ? std::fabs(lf.height) * sy : 16 * scaleOf(deviceToDest_);
    QFont font(lf.face.isEmpty() ? QStringLiteral("Liberation Sans") : lf.face);
    font.setWeight(QFont::Weight(std::clamp(lf.weight > 0 ? lf.weight : 400, 1, 1000)));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    font.setPixelSize(std::clamp(int(std::lround(size)), 1, 4096));
    if (lf.height > 0) {
        // A positive height is the cell height: ascent plus descent.
        const double cell = QFontMetricsF(font).height();
        // Scales the size by size / cell: a wanted cell of 20 that measures 25 gives 20 * 20 / 25
        // = 16.
        if (cell > 0)
            font.setPixelSize(std::clamp(int(std::lround(size * size / cell)), 1, 4096));
    }
    if (size < 0.5)
        return;
    const QFontMetricsF metrics(font);

    // Advances of the characters, in painter pixels.
    std::vector<double> advances;
    double width = 0;
    if (!dx.empty()) {
        for (std::size_t i = 0; i < std::size_t(text.size()); ++i) {
            // Characters beyond the end of dx advance by 0, which keeps one entry per UTF-16 unit
            // for the drawing loop to index.
            const double a = i < dx.size() ? dx[i] * sx : 0;
            advances.push_back(a);
            width += a;
        }
    } else {
        width = metrics.horizontalAdvance(text);
    }

    double x = 0, y = 0;
    // The centre value contains the bit of TA_RIGHT, so it is compared whole and first;
    // TA_BASELINE and TA_BOTTOM below are related in the same way.
    if ((align & gdi::TA_CENTER) == gdi::TA_CENTER)
        x = -width / 2;
    else if (align & gdi::TA_RIGHT)
        x = -width;
    if ((align & gdi::TA_BASELINE) == gdi::TA_BASELINE)
        y = 0;
    else if (align & gdi::TA_BOTTOM)
        y = -metrics.descent();
    else
        y = metrics.ascent();

    // Each glyph covers at most its square, and at most the visible area.
    const double glyph = std::min(double(font.pixelSize()) * font.pixelSize(), visibleArea(visible_));
    // Charged before save(), so this early return leaves no painter state to restore.
    if (!charge(double(text.size()) * (glyph + kElementCost)))
        return;

    painter_.save();
    if ((options & gdi::ETO_CLIPPED) && !rect.isEmpty()) {
        painter_.setTransform(toPainter * base_);
        painter_.setClipRect(rect.normalized(), Qt::IntersectClip);
    }
    QTransform local = QTransform::fromTranslate(at.x(), at.y());
    // Escapement is in tenths of a degree, counter-clockwise, while Qt turns clockwise for
    // positive angles: 900 becomes -90 and the text runs upwards.
    local.rotate(-lf.escapement / 10.0);
    painter_.setTransform(local * base_);
    painter_.setFont(font);
    // Filled under the rotated transform, so the background turns with the text.
    if (state_.opaqueBackground && !(options & gdi::ETO_OPAQUE))
        painter_.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), state_.backgroundColour);
    painter_.setPen(state_.textColour);
    if (advances.empty()) {
        painter_.drawText(QPointF(x, y), text);
    } else {
        double pen = x;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is drawn as one string, then the pen moves by both units' advances.
            qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            painter_.drawText(QPointF(pen, y), text.mid(i, n));
            for (qsizetype k = 0; k < n; ++k)
                pen += advances[std::size_t(i + k)];
            i += n - 1;
        }
    }
    painter_.restore();

    if (align & gdi::TA_UPDATECP) {
        // The position is kept in logical units, hence the way back through the inverse.
        const QTransform inverse = toPainter.inverted();
        state_.position = inverse.map(at + QPointF(width, 0));
    }
}
