#include "app/PicturePreview.h"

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
}

void PicturePreview::showFile(const QString& path)
{
    path_ = path;
    ratio_ = devicePixelRatioF();
    picture_->clear();
    caption_->clear();
    if (path.isEmpty())
        return;
    // Read for the screen's own pixels: at a ratio above 1 the square holds
    // that many more, and the picture is fitted into them.
    const std::optional<PreviewPicture> preview = readPreview(path.toStdString(), qRound(kSide * ratio_));
    if (!preview)
        return;
    QPixmap pixmap = QPixmap::fromImage(preview->image);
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
