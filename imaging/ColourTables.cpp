/*
 * Works out how many colours an image's pixel depth can index and appends entries until its table
 * has that many: an 8-bit image with 200 gains 56.
 */
#include "imaging/ColourTables.h"

QImage withCompleteColourTable(QImage image)
{
    int entries = 0;
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: entries = 2; break;
    case QImage::Format_Indexed8: entries = 256; break;
    default: return image;
    }
    QList<QRgb> table = image.colorTable();
    if (table.size() >= entries)
        return image;
    table.reserve(entries);
    while (table.size() < entries)
        table.append(qRgb(0, 0, 0));
    image.setColorTable(table);
    return image;
}
