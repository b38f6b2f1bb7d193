#pragma once

#include <QDialog>

class TInformationForm : public QDialog {
    Q_OBJECT
public:
    explicit TInformationForm(QWidget* parent = nullptr);
};
