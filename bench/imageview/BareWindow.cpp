// The peer of the start-up measure: a bare Qt window, linked with Qt Widgets
// alone, shown and painted once.
#include "StartupProbe.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(770, 568);
    FirstPaintProbe probe(&window);
    window.show();
    return application.exec();
}
