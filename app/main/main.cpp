#include "app/Application.h"
#include "app/HandedFiles.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"
#include "imaging/FileNames.h"
#include "imaging/decoding/DecoderPool.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    // With a file to show, its worker starts beside the window's own start.
    if (argc > 1)
        prestartForFile(argv[1]);
    QApplication application(argc, argv);
    setupApplication(application);
    createMainWindow();
    TPrincipalForm* form = windows().PrincipalForm;
    form->show();
    createOtherWindowsAfterFirstFrame();
    // "corvelune FILE" (Open with): opened once the window is up, so that an
    // error box comes over it.
    // The names from the bytes Qt left of the command line, so that a name
    // that is not UTF-8 keeps them.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << nameOfPath(argv[i]);
    QTimer::singleShot(0, form, [form, arguments]() { openCommandLineFile(*form, arguments); });
    const int result = application.exec();
    destroyWindowSet();
    return result;
}
