#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture drawn from an SVG resource, scaled to the widget's size once and
// then reused. Decorative: it does nothing when clicked.
class SvgPicture : public QWidget {
    Q_OBJECT
public:
    SvgPicture(const QString& name, const QString& resource, QWidget* parent);

    const QString& resource() const { return resource_; }
    // The resource drawn at size (transparent where the drawing leaves it so).
    static QPixmap render(const QString& resource, const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString resource_;
    QPixmap pixmap_;
};
