#include "app/HelpComponent.h"

THHComp::THHComp(QObject* parent) : QObject(parent) {}
