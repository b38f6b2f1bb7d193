#pragma once

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

// What the player's drawing and text share: the budget of one playback and
// the measures of the transforms it draws through.
namespace playback {

// The budget of one playback: records, and work in device pixels. Work is
// allowed 32 times the visible area (at least 16 megapixels): a drawing that
// covers its picture 32 times over is far beyond any real one, and the budget
// is spent in well under a second on the largest pictures.
constexpr std::uint64_t kMaxRecords = std::uint64_t(1) << 20;
constexpr double kWorkPerVisiblePixel = 32;
constexpr double kMinWork = double(1 << 24);
// Costs in pixels filled, measured on the raster engine: handling one element
// of a path or one rectangle of a clip region; one pixel of an antialiased
// line, solid or dashed; one point of a large outline cut down (with its join).
constexpr double kElementCost = 16;
constexpr double kLinePixelCost = 48;
constexpr double kDashPixelCost = 256;
constexpr double kOutlinePointCost = 2048;

// A transform that can be drawn through: every coefficient finite and sane.
inline bool finite(const QTransform& t)
{
    const double v[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()};
    return std::all_of(std::begin(v), std::end(v), [](double x) { return std::isfinite(x) && std::fabs(x) < 1e9; });
}

// How much the transform scales lengths, on average over the two axes.
inline double scaleOf(const QTransform& t)
{
    return std::sqrt(std::fabs(t.determinant()));
}

} // namespace playback
