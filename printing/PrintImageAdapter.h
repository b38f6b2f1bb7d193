#pragma once

#include "common/Geometry.h"
#include "imaging/Picture.h"
#include "printing/ReportPrintable.h"

class QPainter;

// A printable slot: a rectangle of a report that holds one picture and puts
// it on the printed page: a picture too large for the slot is shrunk to fit
// and centred, one that fits prints at its natural size (one picture pixel
// takes one screen pixel), an empty slot prints white.
class TPrintImageAdapter : public TReportPrintable {
public:
    explicit TPrintImageAdapter(TReport& report);

    ::Picture& Picture() { return picture_; }
    const ::Picture& Picture() const { return picture_; }
    // The slot's picture takes a copy of the source's graphic; null empties it.
    void setPicture(const ::Picture* source);

    bool Center() const { return center_; }
    void setCenter(bool value);
    bool Stretch() const { return stretch_; }
    void setStretch(bool value);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool value);

    bool opaque() const { return opaque_; }

    void PictureChanged();

    void Print(int OX, int OY) override;

    // Where the picture is drawn when the slot is shown, in slot pixels.
    void DisplayRect(Rect& rect) const;
    // Draws the slot on a screen painter at (0, 0); a design view adds a dashed outline.
    void Paint(QPainter& painter, bool designView = false) const;

private:
    ::Picture picture_;
    bool center_ = true;
    bool stretch_ = true;
    bool autoSize_ = false;
    bool opaque_ = false;
};
