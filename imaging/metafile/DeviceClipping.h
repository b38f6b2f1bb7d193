#pragma once

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <vector>

// Shapes far bigger than the visible area cost the rasteriser time in
// proportion to their size in device pixels, whatever little of them shows.
// These functions cut such shapes down to a rectangle around the visible area
// first, in device coordinates, so that only what can show is drawn.

// A closed polygon clipped to a rectangle (Sutherland-Hodgman): inside the
// rectangle it covers what the polygon covered, with the same winding.
QPolygonF clipPolygonToRect(const QPolygonF& polygon, const QRectF& rect);

// The subpaths of a path (flattened, as toSubpathPolygons gives them), each
// clipped to the rectangle as a closed polygon: filled with the path's rule,
// it covers inside the rectangle what the path covered.
QPainterPath clippedFillPath(const QList<QPolygonF>& subpaths, Qt::FillRule rule, const QRectF& rect);

// A run of a polyline inside a rectangle, with the length of the polyline
// before it (for the phase of a dash pattern).
struct PolylinePiece {
    QPolygonF points;
    double lengthBefore = 0;
};

// The runs of a polyline that lie inside a rectangle (Liang-Barsky); a polyline
// wholly inside gives itself.
std::vector<PolylinePiece> clipPolylineToRect(const QPolygonF& line, const QRectF& rect);
