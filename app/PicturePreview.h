#pragma once

#include <QWidget>

class QLabel;

// The picture preview beside a file dialog's list: the current file's picture
// fitted into a small square, with its size in pixels under it. Large photos
// are decoded at the preview's size only.
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);

    // Shows the picture of that file, or nothing when it is not one Qt reads.
    void showFile(const QString& path);

    static constexpr int kSide = 180;

private:
    QLabel* picture_;
    QLabel* caption_;
};
