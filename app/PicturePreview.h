#pragma once

#include <QWidget>

class QLabel;

// The picture preview beside a file dialog's list: the current file's picture
// fitted into a small square, with its size in pixels under it. The file is
// read by the reader of its extension under the preview's own limits, so that
// no file, however large or hostile, holds the dialog up for long. The
// picture is read for the screen's device pixels.
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);

    // Shows the picture of that file, or nothing when it is none.
    void showFile(const QString& path);

    static constexpr int kSide = 180;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* picture_;
    QLabel* caption_;
    QString path_;
    qreal ratio_ = 1;
};
