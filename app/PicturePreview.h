#pragma once

#include <QWidget>

class PictureLoading;
class QLabel;

// The picture preview beside a file dialog's list: the current file's picture
// fitted into a small square, with its size in pixels under it. The file is
// read by a decoding worker under the preview's own limits while the dialog
// goes on answering, for the screen's device pixels; nothing shows until its
// picture is ready, and a change of the selection gives the reading up at
// once (its worker killed).
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);

    // Shows the picture of that file, or nothing when it is none.
    void showFile(const QString& path);

    // Whether a picture is still being read.
    bool reading() const;

    static constexpr int kSide = 180;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showRead();

    QLabel* picture_;
    QLabel* caption_;
    QString path_;
    qreal ratio_ = 1;
    PictureLoading* loading_;
};
