#pragma once

#include "printing/PrinterCanvas.h"

#include <vector>

// A printer canvas that draws nothing and keeps a list of what was asked of
// it, in dots: the oracle of the layout tests.
class TRecordingCanvas : public TPrinterCanvas {
public:
    enum class Op { Fill, Draw, Clip, Unclip };
    struct Entry {
        Op op;
        TRect rect;                          // Fill, Draw, Clip
        QColor color;                        // Fill: the brush
        const TGraphic* graphic = nullptr;   // Draw
        int graphicWidth = 0;                // Draw: the picture's pixel size
        int graphicHeight = 0;
    };

    using TPrinterCanvas::TPrinterCanvas;

    void setBrush(const QColor& color) override { brush_ = color; }
    void fillRect(const TRect& rect) override;
    void drawGraphic(const TGraphic& graphic, const TRect& dest) override;
    void clipToRect(const TRect& rect) override;
    void removeClipping() override;

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry> entries(Op op) const;

private:
    QColor brush_ = Qt::white;
    std::vector<Entry> entries_;
};
