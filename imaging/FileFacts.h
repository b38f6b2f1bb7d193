#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// What the information dialog shows about the current file and the picture
// in the source pane. The two can disagree (a picture pasted after a file was
// opened); both are shown as they are.
struct FileFacts {
    QString name;       // the name part, extension included
    QString folder;     // without a trailing separator, except the root "/"
    QString extension;  // from the last dot of the name part, dot included; empty without a dot
    std::optional<QString> formatName;  // none when no row of the extension table matches
    qint64 size = 0;    // bytes; 0 when the file is not found
    int width = 0;      // of the picture
    int height = 0;
    std::optional<QDateTime> modified;  // local time; none when the file cannot be opened
};

// The extension of a file name: from the last dot of its name part to the
// end, dot included; empty when the name part has no dot.
QString fileExtensionOf(const QString& fileName);

// Fails with EFOpenError ("Impossible d'ouvrir le fichier <name>") when the
// name is that of a named pipe, a device or a socket.
FileFacts fileFactsOf(const QString& fileName, const QSize& pictureSize);

// The format name for an extension with its dot, compared exactly (letter
// case included: ".jpg" and ".JPG" match, ".Jpg" and ".jpeg" do not).
std::optional<QString> formatNameOf(const QString& extension);

// The file's size in bytes (64-bit), 0 when there is no such entry.
qint64 FileSizeOf(const QString& fileName);

// The file's last-write time in local time, whatever its year. A file that
// cannot be opened for reading fails with EConvertError
// "Argument incorrect pour l'encodage de date"; one that is not a regular file
// fails as fileFactsOf does.
QDateTime FileModifiedDate(const QString& fileName);

// The date part in the short date format of the user's regional settings.
QString shortDateText(const QDateTime& moment);

// The date label of a set of facts; fails as FileModifiedDate does when the
// file could not be opened.
QString dateLabelText(const FileFacts& facts);

// The width and height labels: the number, then " pixels".
QString pixelCountText(int count);
// The size label: the byte count without digit grouping, then " octets".
QString byteCountText(qint64 size);

// The dialog's seven rows from top to bottom, caption and value text; the
// format's value is empty when no row of the extension table matches. Fails
// as dateLabelText does.
std::vector<std::pair<QString, QString>> factLines(const FileFacts& facts);
