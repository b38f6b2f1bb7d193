#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QSvgRenderer;

// The program's SVG pictures, shared: each resource is parsed once, on first
// use, and kept for the run; each drawing of it at a given size is made once
// and shared by every widget that shows it (an icon used twice, the banner's
// small pictures, every window's icon). What is kept belongs to the
// application object and goes with it.

// The parsed picture (nullptr before the application object exists).
QSvgRenderer* svgRenderer(const QString& resource);
// The resource drawn at size, transparent where the drawing leaves it so;
// a transparent pixmap when it cannot be read.
QPixmap svgPixmap(const QString& resource, const QSize& size);
// An icon drawn from the resource at whatever size is asked for.
QIcon svgIcon(const QString& resource);
