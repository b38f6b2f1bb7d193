#pragma once

#include "imaging/Graphic.h"
#include "imaging/metafile/MetafileFormats.h"

#include <QByteArray>

// A vector drawing: a Windows metafile (placeable or plain) or an enhanced
// metafile, kept as its file bytes and drawn by interpreting its records,
// scaled into any rectangle on a transparent background.
class Metafile : public Graphic {
public:
    // Reads the file bytes; a truncated or corrupt file raises EInvalidGraphic.
    static std::unique_ptr<Metafile> fromBytes(const QByteArray& bytes);

    GraphicKind kind() const override { return GraphicKind::Metafile; }
    std::unique_ptr<Graphic> clone() const override { return std::make_unique<Metafile>(*this); }

    int width() const override { return layout_.width; }
    int height() const override { return layout_.height; }
    void draw(QPainter& painter, const QRect& dest) const override;
    // The drawing at its own size on a transparent background (ARGB32).
    QImage toImage() const override;

    bool enhanced() const { return layout_.enhanced; }
    const QByteArray& fileBytes() const { return bytes_; }

    Metafile(QByteArray bytes, MetafileLayout layout) : bytes_(std::move(bytes)), layout_(layout) {}

private:
    QByteArray bytes_;
    MetafileLayout layout_;
};
