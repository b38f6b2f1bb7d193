#pragma once

#include <QDialog>

class TPrincipalFormBis : public QDialog {
    Q_OBJECT
public:
    explicit TPrincipalFormBis(QWidget* parent = nullptr);
};
