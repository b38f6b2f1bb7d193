/*
 * Turns each drawing or clipping call into one entry, in call order. Setting the brush adds no
 * entry: its colour shows up in the fills that follow. A graphic's size is copied, while the
 * graphic itself is kept by address.
 */
#include "printing/RecordingCanvas.h"

#include "imaging/Graphic.h"

void RecordingCanvas::fillRect(const Rect& rect)
{
    entries_.push_back({Op::Fill, rect, brush_});
}

void RecordingCanvas::drawGraphic(const Graphic& graphic, const Rect& dest)
{
    entries_.push_back({Op::Draw, dest, {}, &graphic, graphic.width(), graphic.height()});
}

void RecordingCanvas::clipToRect(const Rect& rect)
{
    entries_.push_back({Op::Clip, rect, {}});
}

void RecordingCanvas::removeClipping()
{
    entries_.push_back({Op::Unclip, {}, {}});
}

std::vector<RecordingCanvas::Entry> RecordingCanvas::entries(Op op) const
{
    std::vector<Entry> result;
    for (const Entry& entry : entries_)
        if (entry.op == op)
            result.push_back(entry);
    return result;
}
