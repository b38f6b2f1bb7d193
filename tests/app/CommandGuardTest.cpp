// The error box and the confirmation prompt of the platform layer.
#include "app/Application.h"
#include "app/CommandGuard.h"
#include "app/Confirmation.h"
#include "common/Errors.h"
#include "imaging/FontSubstitutes.h"
#include "tests/support/ModalDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <new>
#include <stdexcept>

// Checks how failures and questions reach the user: exceptions thrown inside a guarded command
// become a message box, and a confirmation returns the button chosen. A modal box blocks its
// caller, so the tests arrange the answer first, then run the command, and read what the box
// showed from a shared record afterwards. The text rule and the placing rule are also tested by
// themselves as plain functions, and the boxes are then held to the same rules.
class CommandGuardTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests. The caption, the French button texts and the font families
    // checked further down depend on this setup.
    void initTestCase() { setupApplication(*qApp); }
    void errorBoxText_data();
    void errorBoxText();
    void errorReachesTheBoxAndTheProgramGoesOn_data();
    void errorReachesTheBoxAndTheProgramGoesOn();
    void abortShowsNothing();
    void errorFromABoundSignal();
    void centredOver_data();
    void centredOver();
    void confirmationAnswers_data();
    void confirmationAnswers();
    void qtDialogsSpeakFrench();
};

// A dot is added when the last character sorts after the dot, which is 0x2E. So "2" (0x32), "/"
// (0x2F) and "é" get one, while ")" (0x29), "," (0x2C), "!" (0x21), a blank (0x20) and the dot
// itself do not. An empty message has no last character and stays empty.
void CommandGuardTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Fichier introuvable" << "Fichier introuvable.";
    QTest::newRow("digit sorts after the dot") << "Erreur JPEG #42" << "Erreur JPEG #42.";
    QTest::newRow("slash sorts after the dot") << "C:/" << "C:/.";
    QTest::newRow("accented letter") << "Opération refusée" << "Opération refusée.";
    QTest::newRow("already a dot") << "Fin." << "Fin.";
    QTest::newRow("exclamation sorts before") << "Attention !" << "Attention !";
    QTest::newRow("parenthesis sorts before") << "Extension inconnue (.xyz)" << "Extension inconnue (.xyz)";
    QTest::newRow("comma sorts before") << "un, deux," << "un, deux,";
    QTest::newRow("trailing blank") << "texte " << "texte ";
    QTest::newRow("empty") << "" << "";
}

void CommandGuardTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // The leading :: is needed: inside the class the bare name would find this test slot and not
    // the program's function.
    QCOMPARE(::errorBoxText(message), shown);
}

// The exceptions differ in type, so the rows carry a number that the test turns into a throw. The
// first three show their own message with the dot added; a failed allocation and a thrown
// non-exception get fixed French texts.
void CommandGuardTest::errorReachesTheBoxAndTheProgramGoesOn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("program error") << 0 << "Impossible d'ouvrir le fichier C:\\photo.jpg.";
    QTest::newRow("pdf error") << 1 << "Invalid value.";
    QTest::newRow("standard exception") << 2 << "vector.";
    QTest::newRow("failed allocation") << 3 << "Mémoire insuffisante.";
    QTest::newRow("not a standard exception") << 4 << "Erreur inconnue.";
}

void CommandGuardTest::errorReachesTheBoxAndTheProgramGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    auto seen = std::make_shared<MessageBoxSeen>();
    answerMessageBox(seen, QStringLiteral("OK"));
    bool after = false;
    runCommand([&]() {
        if (kind == 0)
            throw EFOpenError("Impossible d'ouvrir le fichier C:\\photo.jpg");
        if (kind == 1)
            throw EPdfInvalidValue("Invalid value");
        if (kind == 2)
            throw std::out_of_range("vector");
        if (kind == 3)
            throw std::bad_alloc();
        // An int has no message and no standard base class, so only a handler that takes
        // everything can catch it.
        throw 42;
        after = true;
    });
    QVERIFY(seen->shown);
    QVERIFY(!after);
    QCOMPARE(seen->caption, QStringLiteral("CORVELUNE 1.2"));
    QCOMPARE(seen->text, shown);
    QCOMPARE(seen->icon, QMessageBox::Critical);
    QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});

    bool ranNext = false;
    // A second command runs normally, which shows that the first error left the guard usable.
    runCommand([&]() { ranNext = true; });
    QVERIFY(ranNext);
}

void CommandGuardTest::abortShowsNothing()
{
    // Started before the command, because a box opened by the command would block inside
    // runCommand.
    const auto shown = watchForModal(300);
    bool after = false;
    runCommand([&]() {
        throw EAbort();
        after = true;
    });
    QTest::qWait(500);  // the watch ends meanwhile
    QVERIFY(!*shown);
    QVERIFY(!after);
}

void CommandGuardTest::errorFromABoundSignal()
{
    QPushButton button;
    // An exception must not travel out of a slot into Qt's signal code, so the binding has to
    // catch it and show the box itself.
    bindCommand(&button, &QPushButton::clicked, &button, []() { throw EInvalidOperation("Opération impossible"); });
    auto seen = std::make_shared<MessageBoxSeen>();
    answerMessageBox(seen, QStringLiteral("OK"));
    // click() calls the slot directly, so the box has been shown and answered by the time it
    // returns and no waiting is needed.
    button.click();
    QVERIFY(seen->shown);
    QCOMPARE(seen->text, QStringLiteral("Opération impossible."));
}

// Half the difference in size is added to the owner's corner, and a negative result becomes 0 on
// each axis. For the main window x is 255 + (770 - 388) / 2 = 446 and y is 228 + (568 - 84) / 2 =
// 470. In the last row x would be 10 - 150 = -140 and becomes 0, while y stays 300 + 30 = 330.
void CommandGuardTest::centredOver_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("main window") << QRect(255, 228, 770, 568) << QSize(388, 84) << QPoint(446, 470);
    QTest::newRow("odd difference truncates") << QRect(0, 0, 101, 101) << QSize(50, 50) << QPoint(25, 25);
    QTest::newRow("negative becomes 0") << QRect(-100, -50, 200, 100) << QSize(300, 300) << QPoint(0, 0);
    QTest::newRow("box wider than the owner at the left edge") << QRect(10, 300, 100, 100) << QSize(400, 40)
                                                                << QPoint(0, 330);
}

void CommandGuardTest::centredOver()
{
    QFETCH(QRect, owner);
    QFETCH(QSize, box);
    QFETCH(QPoint, expected);
    QCOMPARE(::centredOver(owner, box), expected);
}

// Escape and closing the box both count as No, while Return takes Yes as the default button.
void CommandGuardTest::confirmationAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("expected");
    QTest::newRow("Oui") << "&Oui" << int(QMessageBox::Yes);
    QTest::newRow("Return takes the default") << "Return" << int(QMessageBox::Yes);
    QTest::newRow("Non") << "&Non" << int(QMessageBox::No);
    QTest::newRow("Escape") << "Escape" << int(QMessageBox::No);
    QTest::newRow("closed") << "close" << int(QMessageBox::No);
}

void CommandGuardTest::confirmationAnswers()
{
    QFETCH(QString, answer);
    QFETCH(int, expected);
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    // The owner has to be on screen first, since its frame geometry serves as the reference for
    // the box's position.
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    auto seen = std::make_shared<MessageBoxSeen>();
    answerMessageBox(seen, answer);
    const auto result = askConfirmation(&owner, QStringLiteral("Vraiment ?  "), QMessageBox::Question,
                                        QMessageBox::Yes | QMessageBox::No);
    QVERIFY(seen->shown);
    QCOMPARE(int(result), expected);
    QCOMPARE(seen->caption, QStringLiteral("Confirmation"));
    QCOMPARE(seen->icon, QMessageBox::Question);
    // The two trailing blanks must survive: a question is shown exactly as given.
    QCOMPARE(seen->text, QStringLiteral("Vraiment ?  "));
    // Sorted because the order of the buttons depends on the platform's dialog layout.
    seen->buttons.sort();
    QCOMPARE(seen->buttons, (QStringList{QStringLiteral("&Non"), QStringLiteral("&Oui")}));
    QCOMPARE(seen->frame.topLeft(), ::centredOver(owner.frameGeometry(), seen->frame.size()));
}

void CommandGuardTest::qtDialogsSpeakFrench()
{
    // Qt's own texts come from its French translation.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Oui"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("CORVELUNE 1.2"));
    // The window fonts resolve to an installed stand-in, not to a fallback.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
    // Fonts are made with the family drawn, in its own spelling; an
    // installed family, or one without a stand-in, stays itself.
    const std::pair<const char*, const char*> resolved[] = {{"MS Sans Serif", "Liberation Sans"},
                                                           {"Arial", "Liberation Sans"},
                                                           {"DejaVu Sans", "DejaVu Sans"},
                                                           {"No Such Family", "No Such Family"}};
    for (const auto& [asked, drawn] : resolved)
        QCOMPARE(installedFamily(QString::fromLatin1(asked)), QString::fromLatin1(drawn));
}

QTEST_MAIN(CommandGuardTest)
#include "CommandGuardTest.moc"
