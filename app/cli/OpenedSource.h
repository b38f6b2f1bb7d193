#pragma once

#include "imaging/Picture.h"

#include <string>

// The source pane after Ouvrir of the file, and the result pane after
// Convertir at a quality: a JPEG picture of the source rendered on white.
Picture openedSource(const std::string& file);
Picture convertedResult(const Picture& source, int quality);

// Starts the decoding workers before the files are read: as many as will
// run at once, for JPEG files only when the files are all JPEG.
void prestartDecoding(int workers, bool jpegFilesOnly);
