#pragma once

// Metric-compatible stand-ins for the fonts that windows and drawings ask
// for ("MS Sans Serif", "Arial"), so that text in metafiles renders alike in
// every program that draws pictures.
void substituteFonts();
