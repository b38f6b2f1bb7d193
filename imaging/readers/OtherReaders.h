#pragma once

#include "imaging/Graphic.h"

#include <memory>
#include <string>

// Readers of the registered kinds that Qt's plugins do not cover. Each reads
// the whole file (EFOpenError "Impossible d'ouvrir le fichier <path>" when it
// cannot) and raises EInvalidGraphic with the kind's message for bad contents.
// Rasters are RasterGraphic named after their kind; metafiles are Metafile.
// tga, win, vst, vda, icb; 16-bit grey files are read by our own decoder.
std::unique_ptr<Graphic> readTruevisionFile(const std::string& path);
std::unique_ptr<Graphic> readSgiFile(const std::string& path);          // sgi, rgb, rgba, bw
std::unique_ptr<Graphic> readPhotoshopFile(const std::string& path);    // psd, pdd
std::unique_ptr<Graphic> readZSoftFile(const std::string& path);        // pcx, pcc, scr
std::unique_ptr<Graphic> readPhotoCdFile(const std::string& path);      // pcd
std::unique_ptr<Graphic> readDrHaloFile(const std::string& path);       // cut
std::unique_ptr<Graphic> readAutodeskFile(const std::string& path);     // pic, cel
std::unique_ptr<Graphic> readWavefrontFile(const std::string& path);    // rla, rpf
std::unique_ptr<Graphic> readMetafileFile(const std::string& path);     // wmf, emf
std::unique_ptr<Graphic> readHeifFile(const std::string& path);         // heic, heif
std::unique_ptr<Graphic> readAvifFile(const std::string& path);         // avif
std::unique_ptr<Graphic> readWebpFile(const std::string& path);         // webp
std::unique_ptr<Graphic> readJxlFile(const std::string& path);          // jxl
// bmp, dib, rle: Qt's reader first; bitmaps that it refuses (such as those
// with a 56-byte header) go to ImageMagick.
std::unique_ptr<Graphic> readWindowsBitmapFile(const std::string& path);
// pbm: Qt's reader first; plain-text bitmaps that it refuses go to ImageMagick.
std::unique_ptr<Graphic> readPortableBitmapFile(const std::string& path);
