#pragma once

#include "imaging/Graphic.h"

#include <memory>
#include <QByteArray>

// Readers of the registered kinds that Qt's plugins do not cover. Each takes
// the whole file's bytes and raises EInvalidGraphic with the kind's message
// for bad contents.
// Rasters are RasterGraphic named after their kind; metafiles are Metafile.
// tga, win, vst, vda, icb; 16-bit grey files are read by our own decoder.
std::unique_ptr<Graphic> readTruevisionFile(const QByteArray& bytes);
std::unique_ptr<Graphic> readSgiFile(const QByteArray& bytes);          // sgi, rgb, rgba, bw
std::unique_ptr<Graphic> readPhotoshopFile(const QByteArray& bytes);    // psd, pdd
std::unique_ptr<Graphic> readZSoftFile(const QByteArray& bytes);        // pcx, pcc, scr
std::unique_ptr<Graphic> readPhotoCdFile(const QByteArray& bytes);      // pcd
std::unique_ptr<Graphic> readDrHaloFile(const QByteArray& bytes);       // cut
std::unique_ptr<Graphic> readAutodeskFile(const QByteArray& bytes);     // pic, cel
std::unique_ptr<Graphic> readWavefrontFile(const QByteArray& bytes);    // rla, rpf
std::unique_ptr<Graphic> readMetafileFile(const QByteArray& bytes);     // wmf, emf
std::unique_ptr<Graphic> readHeifFile(const QByteArray& bytes);         // heic, heif
std::unique_ptr<Graphic> readAvifFile(const QByteArray& bytes);         // avif
std::unique_ptr<Graphic> readWebpFile(const QByteArray& bytes);         // webp
std::unique_ptr<Graphic> readJxlFile(const QByteArray& bytes);          // jxl
// bmp, dib, rle: bit-field pixels by our own decoder, the others by Qt's reader
// first; bitmaps that it refuses (such as those with a 56-byte header) go to
// ImageMagick.
std::unique_ptr<Graphic> readWindowsBitmapFile(const QByteArray& bytes);
// pbm: Qt's reader first; plain-text bitmaps that it refuses go to ImageMagick.
std::unique_ptr<Graphic> readPortableBitmapFile(const QByteArray& bytes);
