/*
 * Holds one graphic and replaces it whole: assignments clone the source and end in setGraphic,
 * which raises the generation before onChange runs, so listeners see the new state.
 */
#include "imaging/Picture.h"


void Picture::assign(const Picture* source)
{
    assignGraphic(source ? source->graphic() : nullptr);
}

void Picture::assignGraphic(const Graphic* graphic)
{
    setGraphic(graphic ? graphic->clone() : nullptr);
}

void Picture::setGraphic(std::unique_ptr<Graphic> graphic)
{
    graphic_ = std::move(graphic);
    changed();
}

void Picture::draw(QPainter& painter, const QRect& dest) const
{
    if (graphic_)
        graphic_->draw(painter, dest);
}

void Picture::changed()
{
    ++generation_;
    if (onChange)
        onChange();
}
