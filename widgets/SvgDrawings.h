#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

class QSvgRenderer;

// The program's SVG pictures, shared: each resource is parsed once, on first
// use, and kept for the run; each drawing of it at a given size is made once
// and shared by every widget that shows it (an icon used twice, the banner's
// small pictures, every window's icon). What is kept belongs to the
// application object and goes with it.

// The windows' pictures come drawn at build time, at each size the windows
// show them (DrawPictures), by this same drawing code: a size drawn then is
// read from the resource ":/drawn/<resource path>@<width>x<height>" instead of
// being drawn at run time, so that start-up parses and draws no SVG.

// The parsed picture (nullptr before the application object exists).
QSvgRenderer* svgRenderer(const QString& resource);
// The resource drawn at size, transparent where the drawing leaves it so;
// a transparent pixmap when it cannot be read. At a screen's device pixel
// ratio above 1 it is drawn in that screen's pixels (svgDevicePixels), and
// the pixmap carries the ratio so that it still covers size.
QPixmap svgPixmap(const QString& resource, const QSize& size, qreal ratio = 1);
// The screen pixels that a drawing of size covers at a device pixel ratio:
// the size drawn, and stored at build time, for that ratio.
QSize svgDevicePixels(const QSize& size, qreal ratio);
// An icon drawn from the resource at whatever size is asked for.
QIcon svgIcon(const QString& resource);

// The resource drawn at size by the drawing code, not taken from build time.
QImage svgDrawing(const QString& resource, const QSize& size);
// The name under which a drawing made at build time is stored.
QString drawnPictureName(const QString& resource, const QSize& size);
// A drawing as stored: width and height (32 bits each, little-endian), then
// the premultiplied ARGB pixels row by row, as the drawing code makes them.
QByteArray drawnPictureBytes(const QImage& drawing);
// How many drawings were made at run time, for lack of one made at build time.
int svgDrawingsMadeAtRunTime();
