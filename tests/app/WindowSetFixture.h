#pragma once

#include "app/PrincipalForm.h"
#include "app/WindowSet.h"

#include <QTest>

// Each test function gets a fresh set of windows, the main window shown and
// active as in the program.
inline void createShownWindowSet()
{
    createWindowSet();
    TPrincipalForm* form = windows().PrincipalForm;
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
}

// A right click in a window: the context-menu request goes to the window.
inline void rightClick(QWidget* window, QPoint at)
{
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
}
