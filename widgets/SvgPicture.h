#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture drawn from an SVG resource at the widget's size, the drawing
// shared with every widget that shows the same picture at the same size
// (widgets/SvgDrawings.h). Decorative: it does nothing when clicked.
class SvgPicture : public QWidget {
    Q_OBJECT
public:
    SvgPicture(const QString& name, const QString& resource, QWidget* parent);

    const QString& resource() const { return resource_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString resource_;
    QPixmap pixmap_;
};
