#pragma once

#include <QByteArray>

// The image of an icon file (.ico) that shows it best: the one with the most
// pixels, and of those the one with the deepest colours; the first on a tie.
// Sizes and depths are taken from each image's own header (BMP or PNG) where
// it can be read, else from the directory. 0 when the directory is unreadable.
int bestIconImage(const QByteArray& bytes);
