#include "printing/RecordingCanvas.h"

#include "imaging/Graphic.h"

void TRecordingCanvas::fillRect(const TRect& rect)
{
    entries_.push_back({Op::Fill, rect, brush_});
}

void TRecordingCanvas::drawGraphic(const TGraphic& graphic, const TRect& dest)
{
    entries_.push_back({Op::Draw, dest, {}, &graphic, graphic.width(), graphic.height()});
}

void TRecordingCanvas::clipToRect(const TRect& rect)
{
    entries_.push_back({Op::Clip, rect, {}});
}

void TRecordingCanvas::removeClipping()
{
    entries_.push_back({Op::Unclip, {}, {}});
}

std::vector<TRecordingCanvas::Entry> TRecordingCanvas::entries(Op op) const
{
    std::vector<Entry> result;
    for (const Entry& entry : entries_)
        if (entry.op == op)
            result.push_back(entry);
    return result;
}
