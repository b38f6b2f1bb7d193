// The help window closes by its "Fermer" button and by Esc, whichever of its
// controls has the focus, and opens again on the next request.
#include "app/Application.h"
#include "app/HelpComponent.h"
#include "app/HelpViewer.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

namespace {

// Compares the whole label, so the argument must match the button's text exactly, accents and
// capitals included. The result is null when no button fits, and callers check it before clicking.
QPushButton* buttonOf(QWidget* window, const QString& text)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

}  // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
    TPrincipalForm* main_ = nullptr;

    HelpViewer* openHelp()
    {
        // The key goes to the native window rather than to one widget, so Qt routes it through its
        // shortcut handling as it would a real key press.
        QTest::keyClick(main_->windowHandle(), Qt::Key_F1);
        HelpViewer* viewer = main_->HHComp1->viewer();
        // Null stands for both failures: no viewer was made, or it was made but never appeared on
        // screen.
        if (viewer && QTest::qWaitForWindowExposed(viewer))
            return viewer;
        return nullptr;
    }

private slots:
    void initTestCase() { setupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance())); }
    void init()
    {
        createWindowSet();
        main_ = windows().PrincipalForm;
        // The help file has to be set again for each test, because init() builds a new window set.
        // CORVELUNE_SOURCE_DIR must be a string literal, since it is joined to the path at compile
        // time.
        main_->HHComp1->setHelpFile(QStringLiteral(CORVELUNE_SOURCE_DIR "/resources/help/index.html"));
        main_->show();
        main_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main_));
    }
    void cleanup() { destroyWindowSet(); }

    void fermerCloses()
    {
        HelpViewer* viewer = openHelp();
        QVERIFY(viewer);
        QCOMPARE(viewer->browser()->documentTitle(), QStringLiteral("Aide de Corvelune 1.2"));
        QPushButton* fermer = buttonOf(viewer, QStringLiteral("Fermer"));
        QVERIFY(fermer);
        QTest::mouseClick(fermer, Qt::LeftButton);
        // The viewer is read after it has closed, so closing must hide the window and not delete
        // it.
        QVERIFY(!viewer->isVisible());
        // The next F1 brings the same window back.
        QCOMPARE(openHelp(), viewer);
        QVERIFY(viewer->isVisible());
    }

    void escapeCloses_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("the page") << "page";
        QTest::newRow("a button") << "Sommaire";
    }
    void escapeCloses()
    {
        QFETCH(QString, focused);
        HelpViewer* viewer = openHelp();
        QVERIFY(viewer);
        viewer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        // "page" selects the text browser; another value is taken as a button's label. The cast
        // gives both branches one pointer type.
        QWidget* target = focused == "page" ? static_cast<QWidget*>(viewer->browser()) : buttonOf(viewer, focused);
        QVERIFY(target);
        target->setFocus();
        // Without this wait Esc could be sent before the focus has moved, and the row would not
        // test the control it names.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Escape);
        QTRY_VERIFY(!viewer->isVisible());
        // Esc must stop at the help window and leave the main window open.
        QVERIFY(main_->isVisible());
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
