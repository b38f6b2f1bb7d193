#pragma once

#include "app/PictureLoading.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"

#include <QTest>
#include <QTimer>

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

// Runs the event loop until the program is told to end, or gives up after
// limitMs; returns whether it was told to end.
inline bool loopEnds(int limitMs)
{
    bool gaveUp = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&]() {
        gaveUp = true;
        QCoreApplication::exit(7);
    });
    limit.start(limitMs);
    QCoreApplication::exec();
    return !gaveUp;
}
