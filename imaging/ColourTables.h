#pragma once

#include <QImage>

// An indexed raster (1 or 8 bits a pixel) whose colour table is shorter than
// its pixel depth allows: a file may use indices past the end of the table it
// carries, and drawing such a raster reads past the end of the table. The
// missing entries are filled with opaque black, so that every index any pixel
// can hold has a colour. Other rasters are given back as they are.
QImage withCompleteColourTable(QImage image);
