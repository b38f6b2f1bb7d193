/*
 * Creates the windows after QApplication and destroys them before it, once the event loop ends.
 */
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CreateWindowSet();
    Windows().PrincipalForm->show();
    const int result = application.exec();
    DestroyWindowSet();
    return result;
}
