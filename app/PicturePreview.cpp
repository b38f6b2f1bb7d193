/*
 * Shows one file's picture scaled into a square, with its size in pixels below. showFile() clears
 * the labels and starts a PictureLoading; its callback showRead() takes the graphic and fills the
 * labels, which stay empty when the reading fails. A repaint on a screen of another pixel ratio
 * starts the same file again.
 */
#include "app/PicturePreview.h"

#include "app/PictureLoading.h"
#include "common/Errors.h"
#include "imaging/FileNames.h"
#include "imaging/Graphic.h"
#include "imaging/readers/PreviewReading.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picturePreview"));
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("previewPicture"));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFixedSize(kSide, kSide);
    picture_->setFrameShape(QFrame::StyledPanel);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("previewCaption"));
    caption_->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->addWidget(picture_);
    layout->addWidget(caption_);
    layout->addStretch(1);

    loading_ = new PictureLoading(this);
}

void PicturePreview::showFile(const QString& path)
{
    path_ = path;
    // Stored before the early return below: paintEvent() compares against it and would otherwise
    // call showFile() again at each repaint for an empty path.
    ratio_ = devicePixelRatioF();
    // Needed here because the early return never reaches startFile(), which would cancel by
    // itself.
    loading_->cancel();
    picture_->clear();
    caption_->clear();
    const std::string file = pathOf(path);
    if (path.isEmpty() || tooBigForPreview(file))
        return;
    PictureLoading::Options options;
    options.busyCursor = false;
    options.rasterLimit = kPreviewRasterBytes;
    try {
        loading_->startFile(file, [this]() { showRead(); }, options);
    } catch (const Exception&) {
        // No picture, or none of a kind we read: nothing to show.
    }
}

void PicturePreview::showRead()
{
    std::unique_ptr<Graphic> graphic;
    try {
        graphic = loading_->take();
    } catch (const Exception&) {
        return;
    }
    // Fitted for the screen's own pixels: at a ratio above 1 the square holds
    // that many more.
    const std::optional<PreviewPicture> preview = previewOf(graphic.get(), qRound(kSide * ratio_));
    if (!preview)
        return;
    QPixmap pixmap = QPixmap::fromImage(preview->image);
    // At a ratio of 1.5 the picture was fitted to 270 pixels; the ratio set here makes Qt draw
    // them over 180 logical ones.
    pixmap.setDevicePixelRatio(ratio_);
    picture_->setPixmap(pixmap);
    caption_->setText(QStringLiteral("(%1 x %2)").arg(preview->size.width()).arg(preview->size.height()));
}

void PicturePreview::paintEvent(QPaintEvent* event)
{
    // On a screen of another ratio the picture is read again for its pixels.
    if (devicePixelRatioF() != ratio_)
        showFile(path_);
    QWidget::paintEvent(event);
}

bool PicturePreview::reading() const
{
    return loading_->running();
}
