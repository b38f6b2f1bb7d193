#pragma once

#include <QObject>

class THHComp : public QObject {
    Q_OBJECT
public:
    explicit THHComp(QObject* parent = nullptr);
};
