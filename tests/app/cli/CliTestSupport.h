#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// What corvelune-cli (or another program run the same way) did.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program in `folder` (the current one when empty), with the test's
// environment plus `environment` ("NAME=value").
CliRun runCli(const QStringList& arguments, const QString& folder = {},
              const std::vector<std::string>& environment = {}, const QString& program = QStringLiteral(CORVELUNE_CLI));

// Writes a picture file of the pixels in the format its extension names, with
// the tools of that format: cjpeg (quality 92) for JPEG, GraphicsMagick for
// Truevision (ImageMagick 6 writes its rows upside down), ImageMagick for the
// others. Returns the pixels the file holds as those tools decode them: djpeg
// for JPEG, ImageMagick for the palette of GIF, the pixels themselves for the
// lossless formats.
QImage writePictureFile(const QString& path, const QImage& pixels);

// Names of the entries of a folder (hidden ones included), sorted.
QStringList entriesOf(const QString& folder);
