#pragma once

#include <QDialog>

class TImageAdapter;

class TPrincipalFormBis : public QDialog {
    Q_OBJECT
public:
    explicit TPrincipalFormBis(QWidget* parent = nullptr);

    TImageAdapter* Image1 = nullptr;  // source pane
};
