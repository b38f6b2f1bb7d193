// The program's start: the main window alone until its first frame is on
// the screen, the other windows of the set right after it, and soon even when
// the main window is never exposed.

#include "app/Application.h"
#include "app/PrincipalForm.h"
#include "app/PrincipalFormBis.h"
#include "app/WindowSet.h"

#include <QApplication>
#include <QTest>

class WindowSetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setupApplication(*qApp); }
    void cleanup() { destroyWindowSet(); }

    void othersComeRightAfterTheFirstFrame()
    {
        createMainWindow();
        TPrincipalForm* form = windows().PrincipalForm;
        form->show();
        createOtherWindowsAfterFirstFrame();
        QVERIFY(!windows().PrincipalFormBis);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // The exposure posted their creation: no timer is waited for.
        QCoreApplication::sendPostedEvents();
        const WindowSet& set = windows();
        QVERIFY(set.PrincipalFormBis && set.ProposForm && set.InformationForm && set.PrintReportImage
                && set.PrintReportImagePlus);
        QCOMPARE(set.PrincipalFormBis->parentWidget(), form);
    }

    void othersComeEvenWithoutAFrame()
    {
        createMainWindow();
        windows().PrincipalForm->winId();
        createOtherWindowsAfterFirstFrame();
        QVERIFY(!windows().PrincipalFormBis);
        QTRY_VERIFY_WITH_TIMEOUT(windows().PrincipalFormBis && windows().PrintReportImagePlus, 2000);
        QVERIFY(!windows().PrincipalForm->isVisible());
    }
};

QTEST_MAIN(WindowSetTest)
#include "WindowSetTest.moc"
