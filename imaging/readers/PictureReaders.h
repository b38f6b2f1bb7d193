#pragma once

#include "common/Errors.h"
#include "imaging/Graphic.h"
#include "imaging/plain/PictureExtensions.h"

#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

// Reads an image file into a graphic of the matching kind. The reader is chosen
// by the file name's extension, letter case ignored. Fails with the French
// messages of the file and reader errors (unknown extension, file that cannot
// be opened, bad contents).
// Reads it in this process; the program reads files through a decoding
// worker instead (imaging/decoding/PictureDecoding.h).
std::unique_ptr<Graphic> readPictureFile(const std::string& path);

// The same from the whole file's bytes, the reader chosen by extension.
std::unique_ptr<Graphic> readPictureBytes(const QByteArray& bytes, const std::string& extension);

// EInvalidGraphic "Extension de fichier image inconnue (.<extension>)".
EInvalidGraphic unknownExtension(const std::string& extension);

// Whether an extension (without its dot, any letter case) has a reader.
bool hasPictureReader(const std::string& extension);

// The name of the kind an extension reads, as the messages about its files
// say it ("PNG", "JPEG XL", "icône"); the extension itself when unknown.
std::string pictureKindName(const std::string& extension);

// Every registered extension, lower case, without its dot.
std::vector<std::string> pictureReaderExtensions();
