#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class QClipboard;
class QImage;
class QMimeData;
class Graphic;
class Picture;

// How pictures go to and come from the system clipboard. Rasters go as
// images (other programs see image/png, image/bmp, ...); a GIF picture also
// offers its file bytes as image/gif; a metafile goes under its own type,
// image/emf or image/wmf; an icon cannot be placed.
inline constexpr const char* kGifMimeType = "image/gif";
inline constexpr const char* kEmfMimeType = "image/emf";
inline constexpr const char* kWmfMimeType = "image/wmf";

// Whether Copier renders the picture on white first: the consulted file
// name's extension is ".wmf" or ".WMF", letter case compared exactly.
bool copiesRendering(const QString& consultedFileName);

// What a picture places on the clipboard by its kind; null for an empty
// picture. An icon fails with EClipboardException.
std::unique_ptr<QMimeData> clipboardDataFor(const Picture& picture);

// Copier: empties the clipboard, then places the picture (rendered on white
// when the consulted name asks for it). An icon fails after the emptying.
void copyPicture(QClipboard& clipboard, const Picture& picture, const QString& consultedFileName);

// Coller: empties the target, then gives it a raster picture of the
// clipboard's image when there is one.
void pastePicture(const QClipboard& clipboard, Picture& target);

// A picture another program placed on the clipboard, as the bytes of its file
// and the extension that reads them, for a decoding worker to read: nothing
// when the clipboard is ours (its pixels need no decoding) or holds no coded
// picture of a kind we read. Lossless kinds are taken first.
struct PastedFile {
    QByteArray bytes;
    std::string extension;
};
std::optional<PastedFile> pastedFile(const QClipboard& clipboard);

// Coller's picture of what a worker read from a pasted file: a raster.
void pasteGraphic(std::unique_ptr<Graphic> graphic, Picture& target);
