#include "imaging/Picture.h"

#include "imaging/PictureReaders.h"

void TPicture::assign(const TPicture* source)
{
    assignGraphic(source ? source->graphic() : nullptr);
}

void TPicture::assignGraphic(const TGraphic* graphic)
{
    setGraphic(graphic ? graphic->clone() : nullptr);
}

void TPicture::setGraphic(std::unique_ptr<TGraphic> graphic)
{
    graphic_ = std::move(graphic);
    changed();
}

void TPicture::loadFromFile(const std::string& path)
{
    setGraphic(readPictureFile(path));
}

void TPicture::draw(QPainter& painter, const QRect& dest) const
{
    if (graphic_)
        graphic_->draw(painter, dest);
}

void TPicture::changed()
{
    ++generation_;
    if (onChange)
        onChange();
}
