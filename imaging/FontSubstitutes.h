#pragma once

#include <QString>

// Metric-compatible stand-ins for the fonts that windows and drawings ask
// for ("MS Sans Serif", "Arial"), so that text in metafiles renders alike in
// every program that draws pictures.
void substituteFonts();

// The family that text asked in `family` is drawn with here: the family when
// it is installed, else its stand-in. A font made with it directly draws the
// same text without searching, each time it is first used, for a family that
// is not there.
QString installedFamily(const QString& family);
