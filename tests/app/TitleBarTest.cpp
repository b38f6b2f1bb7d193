// The title bar the program draws above its fixed windows on Qt's Wayland
// platform, tried on each fixed window offscreen: the content keeps its
// pixels below it, its only button closes the window as the compositor's
// close does, and a press on it asks the compositor to move the window.

#include "app/TitleBar.h"
#include "tests/app/WindowSetFixture.h"
#include "tests/support/AccessibleQueries.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/QtTestChecks.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>

namespace {

QWidget* windowNamed(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name)
            return window;
    return nullptr;
}

// Counts the close requests a window is sent.
class CloseCounter : public QObject {
public:
    using QObject::QObject;
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++count;
        return false;
    }
};

}  // namespace

class TitleBarTest : public QObject {
    Q_OBJECT
private slots:
    void init() { createWindowSet(); }
    void cleanup() { destroyWindowSet(); }

    void barGoesAboveUnchangedContent_data();
    void barGoesAboveUnchangedContent();
    void closeButtonClosesAsTheCompositorsClose_data() { barGoesAboveUnchangedContent_data(); }
    void closeButtonClosesAsTheCompositorsClose();
    void pressOnTheBarAsksForASystemMove();
};

void TitleBarTest::barGoesAboveUnchangedContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("endsProgram");
    QTest::newRow("main") << "PrincipalForm" << true;
    QTest::newRow("export") << "PrincipalFormBis" << false;
    QTest::newRow("information") << "InformationForm" << false;
    QTest::newRow("about") << "ProposForm" << false;
}

void TitleBarTest::barGoesAboveUnchangedContent()
{
    QFETCH(QString, name);
    QWidget* window = windowNamed(name);
    QVERIFY(window);
    const QSize content = window->size();
    // The sliders' first drawing differs from their later ones; the
    // comparison is of settled drawings.
    window->grab();
    const QImage before = window->grab().toImage();

    TitleBar* bar = addTitleBar(window);
    QCOMPARE(window->minimumSize(), QSize(content.width(), content.height() + TitleBar::kHeight));
    QCOMPARE(window->maximumSize(), window->minimumSize());
    QCOMPARE(bar->geometry(), QRect(0, 0, content.width(), TitleBar::kHeight));
    const QImage after = window->grab().toImage();
    QVERIFY_CHECK(sameImage(after.copy(0, TitleBar::kHeight, content.width(), content.height()), before));

    // The caption follows the window's; close is the bar's one button, and no
    // other control of the window is a minimise or maximise button.
    QVERIFY(bar->findChild<QLabel*>()->text() == window->windowTitle());
    window->setWindowTitle(QStringLiteral("Autre titre"));
    QCOMPARE(bar->findChild<QLabel*>()->text(), QStringLiteral("Autre titre"));
    const QList<QAbstractButton*> buttons = bar->findChildren<QAbstractButton*>();
    QCOMPARE(buttons.size(), 1);
    QAccessibleInterface* close = accessible(buttons.front());
    QCOMPARE(close->role(), QAccessible::PushButton);
    QCOMPARE(close->text(QAccessible::Name), QStringLiteral("Fermer"));
    for (QAccessibleInterface* node : accessibleTree(accessible(window))) {
        const QString nodeName = node->text(QAccessible::Name).toLower();
        QVERIFY2(!nodeName.contains(QStringLiteral("agrandir")) && !nodeName.contains(QStringLiteral("réduire"))
                     && !nodeName.contains(QStringLiteral("maxim")) && !nodeName.contains(QStringLiteral("minim")),
                 qPrintable(nodeName));
    }
}

void TitleBarTest::closeButtonClosesAsTheCompositorsClose()
{
    QFETCH(QString, name);
    QFETCH(bool, endsProgram);
    QWidget* window = windowNamed(name);
    TitleBar* bar = addTitleBar(window);
    showActive(mainForm());
    showActive(window);
    auto* closes = new CloseCounter(window);
    window->installEventFilter(closes);

    // The main window's close ends the program; a dialog's leaves it running.
    QTimer::singleShot(0, bar, [bar]() { QTest::mouseClick(bar->closeButton(), Qt::LeftButton); });
    QCOMPARE(loopEnds(1000), endsProgram);
    QCOMPARE(closes->count, 1);
    QVERIFY(!window->isVisible());
    if (auto* dialog = qobject_cast<QDialog*>(window))
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void TitleBarTest::pressOnTheBarAsksForASystemMove()
{
    // Added to a shown window, as at the window's first showing.
    TPrincipalForm* window = mainForm();
    showActive(window);
    std::vector<QWindow*> asked;
    TitleBar* bar = addTitleBar(window, [&asked](QWindow& moved) {
        asked.push_back(&moved);
        return true;
    });
    QVERIFY(bar->isVisible() && bar->closeButton()->isVisible());

    // On the caption and on the bar's free end: a move; on close, none.
    for (QPoint at : {QPoint(bar->width() / 2, 12), QPoint(3, 3)})
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
    QTest::mousePress(bar->closeButton(), Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(asked, (std::vector<QWindow*>{window->windowHandle(), window->windowHandle()}));
    QVERIFY(window->isVisible());
}

QTEST_MAIN(TitleBarTest)
#include "TitleBarTest.moc"
