#pragma once

#include <QByteArray>
#include <QRectF>

class MetafilePlayer;

// What the header of a metafile says: its size in pixels, the rectangle of the
// picture in reference-device units (drawn onto the destination), the units
// per millimetre of the reference device and the size of the object table.
struct MetafileLayout {
    bool enhanced = false;
    int width = 0;
    int height = 0;
    QRectF frame;
    double pixelsPerMm = 96 / 25.4;
    int objectSlots = 0;
    qsizetype firstRecord = 0;
};

// Check the header and walk the records once, so a truncated or corrupt file
// is refused when read, not when drawn. Raise EInvalidGraphic.
MetafileLayout layoutWindowsMetafile(const QByteArray& bytes);
MetafileLayout layoutEnhancedMetafile(const QByteArray& bytes);

// Play the records through the player; a malformed record ends the drawing.
void playWindowsMetafile(const QByteArray& bytes, const MetafileLayout& layout, MetafilePlayer& player);
void playEnhancedMetafile(const QByteArray& bytes, const MetafileLayout& layout, MetafilePlayer& player);

// The first four bytes of a placeable Windows metafile, and the signature of an enhanced one.
inline constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
inline constexpr quint32 kEmfSignature = 0x464D4520;
