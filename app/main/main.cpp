#include "app/Application.h"
#include "app/HandedFiles.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    setupApplication(application);
    createMainWindow();
    TPrincipalForm* form = windows().PrincipalForm;
    form->show();
    createOtherWindowsAfterFirstFrame();
    // "corvelune FILE" (Open with): opened once the window is up, so that an
    // error box comes over it.
    QTimer::singleShot(0, form, [form]() { openCommandLineFile(*form, QCoreApplication::arguments()); });
    const int result = application.exec();
    destroyWindowSet();
    return result;
}
