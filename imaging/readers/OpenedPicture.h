#pragma once

#include "imaging/Graphic.h"

#include <memory>
#include <string>

// What Ouvrir keeps of a graphic the readers made: a JPEG picture becomes a
// plain raster of its decoded pixels, every other kind stays as it was read.
// A JPEG picture whose pixels do not decode raises EInvalidGraphic (EJPEG).
std::unique_ptr<Graphic> asOpenedGraphic(std::unique_ptr<Graphic> graphic);

// A file read as Ouvrir reads it: readPictureFile, then asOpenedGraphic.
std::unique_ptr<Graphic> readAsOpened(const std::string& path);
