#include "app/Application.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    setupApplication(application);
    createWindowSet();
    windows().PrincipalForm->show();
    const int result = application.exec();
    destroyWindowSet();
    return result;
}
