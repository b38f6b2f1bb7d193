#include "app/PicturePreview.h"

#include "imaging/FileReading.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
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
    picture_->clear();
    caption_->clear();
    if (path.isEmpty())
        return;
    // A named pipe or a device among the files would block the dialog.
    RegularFile opened = RegularFile::tryOpen(path.toStdString());
    if (opened.failure() != RegularFile::Failure::None)
        return;
    QFile file;
    if (!file.open(opened.descriptor(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return;
    opened.release();

    // The extension is tried first, as for a reader opened by name.
    QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid())
        return;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    // Decoded at the preview's size: a JPEG decoder then skips most of the work.
    const QSize fitted = size.width() > kSide || size.height() > kSide
                             ? size.scaled(kSide, kSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1))
                             : size;
    reader.setScaledSize(reader.transformation() & QImageIOHandler::TransformationRotate90 ? fitted.transposed() : fitted);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    picture_->setPixmap(QPixmap::fromImage(image));
    caption_->setText(QStringLiteral("(%1 x %2)").arg(size.width()).arg(size.height()));
}
