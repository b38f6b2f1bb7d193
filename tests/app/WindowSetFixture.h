#pragma once

#include "app/PictureLoading.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"

#include <QTest>

// The main window of the running window set.
inline TPrincipalForm* mainForm()
{
    return windows().PrincipalForm;
}

// Shows a window and makes it the active one, as the user's click would.
inline void showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// A fresh set of windows, the main window shown and active as in the program.
inline void createShownWindowSet()
{
    createWindowSet();
    showActive(mainForm());
}

// A right click in a window: the context-menu request goes to the window.
inline void rightClick(QWidget* window, QPoint at)
{
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
}

// Waits until the main window's picture reading (Ouvrir, a handed file,
// Coller of another program's picture) has been shown or failed.
inline bool waitForReading(TPrincipalForm* form = mainForm())
{
    return QTest::qWaitFor([form]() { return !form->pictureLoading()->running(); }, 20000);
}
