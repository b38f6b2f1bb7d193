#pragma once

#include "imaging/Graphic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// An image holder: empty, or holding one graphic of some kind. Assigning a
// picture gives the target a new graphic of the same kind with the same
// content; assigning nothing empties it. The owner (a pane, a print slot, a
// PDF item) hears of every change through onChange.
class Picture {
public:
    Picture() = default;
    Picture(const Picture& other) { assign(&other); }
    Picture& operator=(const Picture& other)
    {
        if (this != &other)
            assign(&other);
        return *this;
    }

    Graphic* graphic() const { return graphic_.get(); }
    bool hasGraphic() const { return graphic_ != nullptr; }
    int width() const { return graphic_ ? graphic_->width() : 0; }
    int height() const { return graphic_ ? graphic_->height() : 0; }

    // Copies the source's graphic; a null source, or one without a graphic, empties this picture.
    void assign(const Picture* source);
    void assignGraphic(const Graphic* graphic);
    // Takes the graphic over as it is.
    void setGraphic(std::unique_ptr<Graphic> graphic);
    void clear() { setGraphic(nullptr); }

    // Draws the graphic scaled into dest; an empty picture draws nothing.
    void draw(QPainter& painter, const QRect& dest) const;

    // Goes up by one at every change of content, so drawings can be cached.
    std::uint64_t generation() const { return generation_; }

    std::function<void()> onChange;

private:
    void changed();

    std::unique_ptr<Graphic> graphic_;
    std::uint64_t generation_ = 0;
};
