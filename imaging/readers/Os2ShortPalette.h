#pragma once

#include <QByteArray>

// An OS/2 bitmap (12-byte header) may carry fewer palette entries than its
// depth allows: its pixels start where the file header's offset says, not
// after a full palette, which is where Qt's reader looks for them. Gives the
// same file with its palette filled up with black entries and the offset
// moved past them; empty when the file is no such bitmap.
QByteArray withFullOs2Palette(const QByteArray& bytes);
