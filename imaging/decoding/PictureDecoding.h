#pragma once

#include "imaging/Graphic.h"
#include "imaging/workers/DecodeProtocol.h"

#include <memory>
#include <string>

// Reads a picture file as the program reads every file: opened here
// (EFOpenError "Impossible d'ouvrir le fichier <path>" for one that cannot
// be, or is not a regular file), the reader chosen by the extension
// (EInvalidGraphic for an unknown one), decoded by a worker of the shared
// pool (DecoderPool.h) and its errors raised here. A metafile is read in this
// process: the interpreter is our own and draws at the view's size.
// Picture mode gives what the readers give (a JPEG file keeps its coded
// data); Opened mode gives what Ouvrir keeps (a JPEG file as its pixels,
// PixelsNotDecoded when they do not decode).
std::unique_ptr<Graphic> decodePictureFile(const std::string& path, DecodeMode mode = DecodeMode::Picture);

// Whether that extension is read in this process rather than by a worker.
bool readInProcess(const std::string& extension);
