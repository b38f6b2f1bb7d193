// The help: F1 in the main window, the help icon, the pages beside the
// program, and the help windows closed when the program ends.

#include "app/Application.h"
#include "app/HelpComponent.h"
#include "app/HelpViewer.h"
#include "tests/app/WindowSetFixture.h"
#include "widgets/ClickableIcon.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>

namespace {

// Counts the F1 presses that reach a control.
class KeyCounter : public QObject {
public:
    int f1 = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Counts presses only, since a key click also sends a release: one click that reaches the
        // control gives 1.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
            ++f1;
        // The event goes on to the control: the counter watches and takes nothing.
        return false;
    }
};

QString helpFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

// Empty when no viewer has been created yet, so a comparison fails instead of following a null
// pointer.
QString shownPage(const THHComp& help)
{
    return help.viewer() ? help.viewer()->currentPage().toLocalFile() : QString();
}

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void helpPathIsBesideTheProgram();
    void f1OpensTheStartPageAndIsConsumed();
    void f1WithAModifierDoesNothing_data();
    void f1WithAModifierDoesNothing();
    void helpIconOpensTheIndex();
    void endingTheProgramClosesHelpWindows();
    void unknownContextIsTheViewersOwnMessage();
    void everyLinkOfThePagesLeadsToAPage();

private:
    TPrincipalForm* main_ = nullptr;
    // One counter serves every window set; Qt drops the filter when a Panel1 is destroyed, so
    // init() installs it again.
    KeyCounter counter_;
};

void HelpTest::init()
{
    createShownWindowSet();
    main_ = windows().PrincipalForm;
    main_->setActiveControl(main_->Panel1);
    // Key clicks sent to the window reach the control with the focus, and focus arrives only once
    // the window is active, hence the wait.
    QTRY_COMPARE(QApplication::focusWidget(), main_->Panel1);
    counter_.f1 = 0;
    main_->Panel1->installEventFilter(&counter_);
}

void HelpTest::cleanup()
{
    destroyWindowSet();
}

void HelpTest::helpPathIsBesideTheProgram()
{
    QVERIFY(main_->HHComp1);
    QCOMPARE(main_->HHComp1->fullHelpPath(), QDir(helpFolder()).filePath(QStringLiteral("index.html")));
    QVERIFY(QFileInfo::exists(main_->HHComp1->fullHelpPath()));
}

void HelpTest::f1OpensTheStartPageAndIsConsumed()
{
    QTest::keyClick(main_->windowHandle(), Qt::Key_F1);
    THHComp& help = *main_->HHComp1;
    QVERIFY(help.viewer());
    QVERIFY(help.viewer()->isVisible());
    QCOMPARE(shownPage(help), QDir(helpFolder()).filePath(QStringLiteral("index.html")));
    QCOMPARE(help.viewer()->browser()->documentTitle(), QStringLiteral("Aide de Corvelune 1.2"));
    // 0 means F1 was taken before it reached Panel1, although Panel1 had the focus.
    QCOMPARE(counter_.f1, 0);
}

void HelpTest::f1WithAModifierDoesNothing_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Shift+Ctrl") << (Qt::ShiftModifier | Qt::ControlModifier);
}

void HelpTest::f1WithAModifierDoesNothing()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QTest::keyClick(main_->windowHandle(), Qt::Key_F1, modifiers);
    // The window set is new for each row, so a viewer here could only come from this key press.
    QVERIFY(!main_->HHComp1->viewer());
    QCOMPARE(counter_.f1, 1);  // the key went on to the control
}

void HelpTest::helpIconOpensTheIndex()
{
    QTest::mouseClick(main_->Image33, Qt::LeftButton, {}, QPoint(16, 16));
    THHComp& help = *main_->HHComp1;
    QVERIFY(help.viewer() && help.viewer()->isVisible());
    QCOMPARE(shownPage(help), QDir(helpFolder()).filePath(HelpViewer::kIndexPage));
    QCOMPARE(help.viewer()->browser()->documentTitle(), QStringLiteral("Index"));

    // F1 afterwards brings the same viewer to the start page.
    HelpViewer* viewer = help.viewer();
    QTest::keyClick(main_->windowHandle(), Qt::Key_F1);
    QCOMPARE(help.viewer(), viewer);
    QCOMPARE(QFileInfo(shownPage(help)).fileName(), QStringLiteral("index.html"));
}

void HelpTest::endingTheProgramClosesHelpWindows()
{
    QTest::keyClick(main_->windowHandle(), Qt::Key_F1);
    // A QPointer turns null if the viewer is deleted, so the check after destroyWindowSet() holds
    // for a viewer destroyed or only hidden.
    QPointer<HelpViewer> viewer = main_->HHComp1->viewer();
    QVERIFY(viewer && viewer->isVisible());
    // cleanup() calls it once more after this test, so destroyWindowSet() has to bear a second
    // call.
    destroyWindowSet();
    QVERIFY(!viewer || !viewer->isVisible());
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

void HelpTest::unknownContextIsTheViewersOwnMessage()
{
    main_->HHComp1->displayContext(42);
    HelpViewer* viewer = main_->HHComp1->viewer();
    QVERIFY(viewer && viewer->isVisible());
    QVERIFY(viewer->browser()->toPlainText().contains(QStringLiteral("42")));
}

void HelpTest::everyLinkOfThePagesLeadsToAPage()
{
    const QDir folder(helpFolder());
    // Bare names from this one folder, so a link into a subfolder or out to the web fails the
    // test.
    const QStringList pages = folder.entryList({"*.html"}, QDir::Files);
    QVERIFY(pages.contains("index.html"));
    QSet<QString> linked;
    // Stops at a # so that href="page.html#part" yields page.html, while href="#part" yields
    // nothing, as one character is needed before the #.
    const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString& page : pages) {
        QFile file(folder.filePath(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QStringLiteral("lang=\"fr\"")), qPrintable(page));
        for (const QRegularExpressionMatch& match : href.globalMatch(text)) {
            QVERIFY2(pages.contains(match.captured(1)), qPrintable(page + " -> " + match.captured(1)));
            // The index itself needs a link from some page, as the last loop makes no exception.
            linked << match.captured(1);
        }
    }
    // No page is out of reach.
    for (const QString& page : pages)
        QVERIFY2(linked.contains(page), qPrintable(page));
}

int main(int argc, char** argv)
{
    // A main of its own instead of QTEST_MAIN, so setupApplication() runs before the test object
    // exists. The QApplication comes first since widgets need it; qExec() returns non-zero when a
    // test fails, which becomes the exit code.
    QApplication application(argc, argv);
    setupApplication(application);
    HelpTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "HelpTest.moc"
