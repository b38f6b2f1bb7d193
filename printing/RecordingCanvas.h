#pragma once

#include "printing/PrinterCanvas.h"

#include <vector>

// A printer canvas that draws nothing and keeps a list of what was asked of
// it, in dots: the oracle of the layout tests.
class RecordingCanvas : public PrinterCanvas {
public:
    enum class Op { Fill, Draw, Clip, Unclip };
    struct Entry {
        Op op;
        Rect rect;                          // Fill, Draw, Clip
        QColor color;                        // Fill: the brush
        const Graphic* graphic = nullptr;   // Draw
        int graphicWidth = 0;                // Draw: the picture's pixel size
        int graphicHeight = 0;
    };

    using PrinterCanvas::PrinterCanvas;

    void setBrush(const QColor& color) override { brush_ = color; }
    void fillRect(const Rect& rect) override;
    void drawGraphic(const Graphic& graphic, const Rect& dest) override;
    void clipToRect(const Rect& rect) override;
    void removeClipping() override;

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry> entries(Op op) const;

private:
    QColor brush_ = Qt::white;
    std::vector<Entry> entries_;
};
