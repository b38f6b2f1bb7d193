#pragma once

#include <QByteArray>
#include <QImage>

// A GIF whose frames are all shown at the same instant: every frame but the
// last one lasts no time and leaves its pixels in place, the usual way to go
// past 256 colours. Such a file is one still picture, the frames composed on
// the logical screen; any other animation shows its first frame.
bool gifFramesShareOneInstant(const QByteArray& bytes);

// The frames of such a file drawn in order onto the logical screen, clear
// where none falls, as ARGB32. Frame data cut short leave the pixels they do
// not reach as they were. Raises EInvalidGraphic for a file of any other kind.
QImage composeGifFrames(const QByteArray& bytes);
