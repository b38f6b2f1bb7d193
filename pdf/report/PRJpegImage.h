#pragma once

#include "imaging/Picture.h"
#include "pdf/report/ImageNames.h"
#include "pdf/report/PRItem.h"

class TPdfDoc;

// An item that puts a bitmap on the page as an image object of the document.
class TPRImage : public TPRItem {
public:
    explicit TPRImage(std::string name = {});

    std::string className() const override { return "TPRImage"; }

    // The item's own picture; changing it directly makes no kind check.
    ::Picture& Picture() { return picture_; }
    const ::Picture& Picture() const { return picture_; }
    // Copies the picture in; a graphic of the wrong kind fails and leaves the
    // item as it was; null or an empty picture empties the item.
    virtual void setPicture(const ::Picture* picture);

    // true: one image object per item name and document; false: a new image
    // object under a new name at every print.
    bool SharedImage() const { return sharedImage_; }
    void setSharedImage(bool value) { sharedImage_ = value; }
    bool Stretch() const { return stretch_; }
    void setStretch(bool value) { stretch_ = value; }

    void Print(TPRCanvas* canvas, const Rect& rect) override;

    ImageNameRandom& random() { return random_; }

protected:
    // The name the picture is drawn under: an image object already in the
    // document for a shared item, else a new one made by the creator.
    std::string registerImage(TPdfDoc& doc, const char* creator, bool bitmapNaming);
    // Natural size from the box's top-left corner, clipped to the box.
    void drawClipped(TPRCanvas* canvas, const std::string& name, const Rect& rect, int pageHeight);
    int pageHeight() const;

private:
    ::Picture picture_;
    bool sharedImage_ = true;
    bool stretch_ = true;
    ImageNameRandom random_;
};

// An item that puts a JPEG picture on the page, its data embedded unchanged,
// fitted and centred in its box.
class TPRJpegImage : public TPRImage {
public:
    explicit TPRJpegImage(std::string name = {});

    std::string className() const override { return "TPRJpegImage"; }

    void setPicture(const ::Picture* picture) override;
    // The Exif orientation the picture's stored pixels are shown in (1 to 8):
    // the item fits the picture as shown (its size is the upright one) and
    // the page turns the image.
    int orientation() const { return orientation_; }
    void setOrientation(int value) { orientation_ = value; }
    // Where the picture lies in the item: the fitted rectangle, or the whole
    // item when there is no picture.
    Rect clientRect() const;

    void Print(TPRCanvas* canvas, const Rect& rect) override;

private:
    int orientation_ = 1;
};
