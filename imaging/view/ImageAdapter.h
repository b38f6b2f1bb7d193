#pragma once

#include "common/Placement.h"
#include "imaging/Picture.h"

#include <QImage>
#include <QWidget>
#include <functional>

// The control that shows a picture on screen: every picture pane is one.
// Assistive technologies see an image described by the picture's size.
class TImageAdapter : public QWidget {
    Q_OBJECT
public:
    explicit TImageAdapter(QWidget* parent = nullptr);

    ::Picture& Picture() { return picture_; }
    const ::Picture& Picture() const { return picture_; }
    // The control's picture takes a copy of the source's graphic; null empties it.
    void setPicture(const ::Picture* source);

    bool Center() const { return center_; }
    void setCenter(bool value);
    bool Proportional() const { return proportional_; }
    void setProportional(bool value);
    bool Stretch() const { return stretch_; }
    void setStretch(bool value);
    bool Transparent() const { return transparent_; }
    void setTransparent(bool value);
    bool IncrementalDisplay() const { return incrementalDisplay_; }
    void setIncrementalDisplay(bool value) { incrementalDisplay_ = value; }
    int ZoomX() const { return zoomX_; }
    void setZoomX(int value);
    int ZoomY() const { return zoomY_; }
    void setZoomY(int value);
    bool ZoomEven() const { return zoomEven_; }
    void setZoomEven(bool value);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool value);

    // Where the picture is drawn, in client coordinates.
    Rect DestinationRect() const;
    bool opaque() const { return opaque_; }
    // Always true; both proposed sizes become the picture's.
    bool CanAutoSize(int& newWidth, int& newHeight) const;
    // How many times the picture was drawn into the cache (repaints reuse it).
    int renderCount() const { return renderCount_; }

    std::function<void(TImageAdapter*)> OnMouseEnter;
    std::function<void(TImageAdapter*)> OnMouseExit;

    // Reacts to a new picture or a changed property.
    void PictureChanged();

signals:
    void clicked();
    // The graphic failed to draw; raised once per picture and placement.
    void drawingFailed(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setOpaque(bool value);
    QRect visibleDestination() const;
    const QImage& cachedDrawing();

    ::Picture picture_;
    bool center_ = true;
    bool proportional_ = true;
    bool stretch_ = false;
    bool transparent_ = false;
    bool incrementalDisplay_ = false;
    int zoomX_ = 100;
    int zoomY_ = 100;
    bool zoomEven_ = true;
    bool autoSize_ = false;
    bool drawing_ = false;
    bool opaque_ = false;
    bool pressed_ = false;

    // The picture drawn at its destination size in screen pixels, reused by
    // every repaint until the placement or the screen's ratio changes.
    QImage cache_;
    std::uint64_t cacheGeneration_ = 0;
    const Graphic* cacheGraphic_ = nullptr;
    Rect cacheDest_;
    QRect cacheVisible_;
    bool cacheTransparent_ = false;
    qreal cacheRatio_ = 1;
    int renderCount_ = 0;
};
