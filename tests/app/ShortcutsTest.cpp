// The keys of the main window and of the export window. Each runs its icon's
// click, so exactly what a click runs (confirmations included), and the focus
// is back on the slider strip afterwards; Esc closes the dialogs.
#include "tests/app/WindowSetFixture.h"

#include "app/Application.h"
#include "app/HelpComponent.h"
#include "app/HelpViewer.h"
#include "app/InformationForm.h"
#include "app/PrincipalFormBis.h"
#include "app/ProposForm.h"
#include "imaging/Bitmap.h"
#include "imaging/view/ImageAdapter.h"
#include "tests/support/ModalDialogs.h"
#include "widgets/ClickableIcon.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString kPrintQuestion = QStringLiteral("Voulez-vous vraiment imprimer cette image ?            ");
const QString kQuitQuestion = QStringLiteral("Voulez-vous vraiment quitter le programme ?           ");

// How the test answers the modal window a command shows.
enum class Answer {
    None,       // the command shows nothing modal
    TypeFile,   // a file dialog: the test's target file is typed, then Return
    Escape,     // Esc, which must close the window
    Non,        // a confirmation: "&Non"
};

// What the modal window was, and whether Esc closed it.
struct Seen {
    QStringList classes;  // the window's class and its bases
    QString title;
    QString text;
    bool escapeFailed = false;
};

Picture bitmapPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(0x30, 0x80, 0xC0));
    Picture picture;
    picture.setGraphic(std::make_unique<Bitmap>(image));
    return picture;
}

QSize sizeOf(const TImageAdapter* pane)
{
    return QSize(pane->Picture().width(), pane->Picture().height());
}

bool holdsJpeg(const TImageAdapter* pane)
{
    const Graphic* graphic = pane->Picture().graphic();
    return graphic && graphic->kind() == GraphicKind::Jpeg;
}

QByteArray fileStart(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(8) : QByteArray();
}

// Answers the next modal window, noting what it was.
void answerNextModal(Answer answer, const QString& typed, std::shared_ptr<Seen> seen)
{
    if (answer == Answer::None)
        return;
    whenModalShown([answer, typed, seen](QWidget* modal) {
        for (const QMetaObject* type = modal->metaObject(); type; type = type->superClass())
            seen->classes << QString::fromLatin1(type->className());
        seen->title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen->text = box->text();
        switch (answer) {
        case Answer::TypeFile:
            if (auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                // Typed as a user does, with the focus in the name field: the
                // dialog then leaves the field alone when its folder has loaded.
                modal->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(modal));
                edit->setFocus();
                QTRY_VERIFY(edit->hasFocus());
                edit->setText(typed);
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                modal->close();
            }
            break;
        case Answer::Escape: {
            QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyClick(target, Qt::Key_Escape);
            // A window that Esc left open is closed here, so that the test
            // fails instead of waiting.
            QPointer<QWidget> still(modal);
            QTimer::singleShot(500, [still, seen]() {
                if (still && still->isVisible()) {
                    seen->escapeFailed = true;
                    still->close();
                }
            });
            break;
        }
        case Answer::Non:
            if (!clickDialogButton(modal, QStringLiteral("&Non")))
                modal->close();
            break;
        case Answer::None:
            break;
        }
    });
}

// Counts the clicks of every icon of a window.
class IconClicks {
public:
    explicit IconClicks(QWidget* window)
    {
        for (ClickableIcon* icon : window->findChildren<ClickableIcon*>())
            spies_.emplace_back(icon->objectName(), std::make_unique<QSignalSpy>(icon, &ClickableIcon::clicked));
    }

    // The names of the icons clicked, once per click.
    QStringList clicked() const
    {
        QStringList names;
        for (const auto& [name, spy] : spies_)
            for (qsizetype i = 0; i < spy->count(); ++i)
                names << name;
        return names;
    }

private:
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies_;
};

}  // namespace

class ShortcutsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setupApplication(*qApp); }
    void init();
    void cleanup() { destroyWindowSet(); }

    void mainWindowKeys_data();
    void mainWindowKeys();
    void exportWindowKeys_data();
    void exportWindowKeys();
    void escapeClosesTheAboutDialog();
    void helpPagesListTheKeys_data();
    void helpPagesListTheKeys();

private:
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    TPrincipalForm* main_ = nullptr;
    QString photo_;
};

void ShortcutsTest::init()
{
    // A photo of 64 x 48 opened in the source pane, a small picture in the
    // result pane: every command has something to work on.
    photo_ = path(QStringLiteral("photo.jpg"));
    QVERIFY(bitmapPicture(64, 48).graphic()->toImage().save(photo_, "JPEG"));
    createShownWindowSet();
    main_ = windows().PrincipalForm;
    const Picture source = bitmapPicture(64, 48);
    const Picture result = bitmapPicture(10, 10);
    main_->Image1->setPicture(&source);
    main_->Image2->setPicture(&result);
    main_->OpenDialogJPG.fileName = photo_;
    main_->setActiveControl(main_->Panel1);
    QTRY_COMPARE(QApplication::focusWidget(), main_->Panel1);
}

void ShortcutsTest::mainWindowKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("icon");  // empty: no icon
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("modal");  // the class of the modal window shown
    QTest::addColumn<QString>("text");   // a confirmation's question

    const auto row = [](const char* name, QKeySequence keys, const char* icon, Answer answer, const char* modal,
                        const QString& text = {}) {
        QTest::newRow(name) << keys << QString::fromLatin1(icon) << int(answer) << QString::fromLatin1(modal)
                            << text;
    };
    row("Ctrl+O Ouvrir", QKeySequence(Qt::CTRL | Qt::Key_O), "Image8", Answer::TypeFile, "QFileDialog");
    row("Ctrl+Maj+C Convertir", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), "Image20", Answer::None, "");
    row("Ctrl+S Enregistrer", QKeySequence(Qt::CTRL | Qt::Key_S), "Image27", Answer::TypeFile, "QFileDialog");
    row("Ctrl+I Informer", QKeySequence(Qt::CTRL | Qt::Key_I), "Image29", Answer::Escape, "TInformationForm");
    row("Ctrl+E Multiplier", QKeySequence(Qt::CTRL | Qt::Key_E), "Image31", Answer::Escape, "TPrincipalFormBis");
    row("Ctrl+P result copies", QKeySequence(Qt::CTRL | Qt::Key_P), "Image25", Answer::Non, "QMessageBox",
        kPrintQuestion);
    row("Ctrl+Maj+P source alone", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), "Image14", Answer::Non,
        "QMessageBox", kPrintQuestion);
    row("Ctrl+Q Quitter", QKeySequence(Qt::CTRL | Qt::Key_Q), "ImageQuitter", Answer::Non, "QMessageBox",
        kQuitQuestion);
    row("F1 help", QKeySequence(Qt::Key_F1), "", Answer::None, "");
}

void ShortcutsTest::mainWindowKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, icon);
    QFETCH(int, answer);
    QFETCH(QString, modal);
    QFETCH(QString, text);

    // Ouvrir reads a photo of another size; Enregistrer writes a new file.
    const QString other = path(QStringLiteral("other.jpg"));
    QVERIFY(bitmapPicture(40, 30).graphic()->toImage().save(other, "JPEG"));
    const QString saved = path(QStringLiteral("saved.jpg"));
    QFile::remove(saved);
    const QString typed = icon == QLatin1String("Image8") ? other : saved;

    auto seen = std::make_shared<Seen>();
    answerNextModal(Answer(answer), typed, seen);
    IconClicks clicks(main_);
    const QKeyCombination combination = keys[0];
    QTest::keyClick(main_->windowHandle(), combination.key(), combination.keyboardModifiers());

    // The icon's click ran, and no other; the modal window was the command's.
    QCOMPARE(clicks.clicked(), icon.isEmpty() ? QStringList() : QStringList{icon});
    QVERIFY2(modal.isEmpty() ? seen->classes.isEmpty() : seen->classes.contains(modal),
             qPrintable(seen->classes.join(u' ')));
    QCOMPARE(seen->text, text);
    QVERIFY2(!seen->escapeFailed, "Esc left the window open");

    // What the command did.
    if (icon == QLatin1String("Image8")) {
        QVERIFY(waitForReading(main_));
        QCOMPARE(main_->OpenDialogJPG.fileName, other);
        QCOMPARE(sizeOf(main_->Image1), QSize(40, 30));
    } else if (icon == QLatin1String("Image20")) {
        QVERIFY(holdsJpeg(main_->Image2));
        QCOMPARE(sizeOf(main_->Image2), QSize(64, 48));
    } else if (icon == QLatin1String("Image27")) {
        QVERIFY(holdsJpeg(main_->Image2));
        QCOMPARE(fileStart(saved).left(2), QByteArray("\xFF\xD8"));
    } else if (icon == QLatin1String("Image29")) {
        QCOMPARE(windows().InformationForm->LabelNOM->text(), QStringLiteral("photo.jpg"));
        QVERIFY(!windows().InformationForm->isVisible());
    } else if (icon == QLatin1String("Image31")) {
        QCOMPARE(sizeOf(windows().PrincipalFormBis->Image1), QSize(64, 48));
        QVERIFY(!windows().PrincipalFormBis->isVisible());
    } else if (icon.isEmpty()) {
        HelpViewer* viewer = main_->HHComp1->viewer();
        QVERIFY(viewer && viewer->isVisible());
        viewer->close();
        main_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main_));
    }

    // The focus is parked on the slider strip again: the keyboard focus
    // lands there once the window is active again.
    QCOMPARE(main_->focusWidget(), main_->Panel1);
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_));
    QTRY_COMPARE(QApplication::focusWidget(), main_->Panel1);
}

void ShortcutsTest::exportWindowKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("converted");  // a result picture before the keys

    QTest::newRow("Ctrl+Maj+C Convertir") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C) << "Image20" << false;
    QTest::newRow("Ctrl+S Enregistrer") << QKeySequence(Qt::CTRL | Qt::Key_S) << "Image18" << true;
    QTest::newRow("Esc closes") << QKeySequence(Qt::Key_Escape) << "" << true;
}

void ShortcutsTest::exportWindowKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, icon);
    QFETCH(bool, converted);

    TPrincipalFormBis* bis = windows().PrincipalFormBis;
    const Picture source = bitmapPicture(50, 40);
    bis->Image1->setPicture(&source);
    bis->setCurrentFileName(photo_);
    bis->show();
    bis->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(bis));
    if (converted)
        bis->Image20Click();
    QTRY_COMPARE(QApplication::focusWidget(), bis->Panel1);

    const QString pdf = path(QStringLiteral("photo.pdf"));
    QFile::remove(pdf);
    auto seen = std::make_shared<Seen>();
    if (icon == QLatin1String("Image18"))
        answerNextModal(Answer::TypeFile, pdf, seen);
    IconClicks clicks(bis);
    const QKeyCombination combination = keys[0];
    QTest::keyClick(bis->windowHandle(), combination.key(), combination.keyboardModifiers());

    QCOMPARE(clicks.clicked(), icon.isEmpty() ? QStringList() : QStringList{icon});
    if (icon == QLatin1String("Image20")) {
        QVERIFY(holdsJpeg(bis->Image2));
        QCOMPARE(sizeOf(bis->Image2), QSize(50, 40));
    } else if (icon == QLatin1String("Image18")) {
        QCOMPARE(seen->title, QStringLiteral(" Exporter les images en PDF"));
        QCOMPARE(fileStart(pdf), QByteArray("%PDF-1.2"));
    } else {
        // Closed as its right click closes it: the result picture is gone.
        QVERIFY(!bis->isVisible());
        QVERIFY(!bis->Image2->Picture().hasGraphic());
        return;
    }
    QCOMPARE(bis->focusWidget(), bis->Panel1);
    bis->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(bis));
    QTRY_COMPARE(QApplication::focusWidget(), bis->Panel1);
    bis->close();
}

void ShortcutsTest::escapeClosesTheAboutDialog()
{
    auto seen = std::make_shared<Seen>();
    answerNextModal(Answer::Escape, {}, seen);
    main_->Image30->click();
    QVERIFY(seen->classes.contains(QStringLiteral("TProposForm")));
    QVERIFY2(!seen->escapeFailed, "Esc left the about dialog open");
    QVERIFY(!windows().ProposForm->isVisible());
    QCOMPARE(main_->focusWidget(), main_->Panel1);
}

void ShortcutsTest::helpPagesListTheKeys_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("others");  // keys the window has beside its shortcuts
    QTest::newRow("main window") << "fenetre-principale.html" << "PrincipalForm" << QStringList{"F1"};
    QTest::newRow("export window") << "export-pdf.html" << "PrincipalFormBis" << QStringList{"Échap"};
}

// The keyboard section of each page names the window's keys as the program
// shows them, no more, no less.
void ShortcutsTest::helpPagesListTheKeys()
{
    QFETCH(QString, page);
    QFETCH(QString, window);
    QFETCH(QStringList, others);
    QFile file(QStringLiteral(CORVELUNE_SOURCE_DIR "/resources/help/") + page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype section = text.indexOf(QStringLiteral("Raccourcis clavier</h2>"));
    QVERIFY(section > 0);
    const QString table = text.mid(section, text.indexOf(QStringLiteral("</table>"), section) - section);
    QStringList listed;
    const QRegularExpression keysCell(QStringLiteral("<tr><td>([^<]+)</td>"));
    for (const QRegularExpressionMatch& match : keysCell.globalMatch(table))
        listed << match.captured(1);

    QWidget* shown = window == QLatin1String("PrincipalForm") ? static_cast<QWidget*>(windows().PrincipalForm)
                                                             : windows().PrincipalFormBis;
    QStringList bound = others;
    for (QShortcut* shortcut : shown->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
        bound << shortcut->key().toString(QKeySequence::NativeText);
    listed.sort();
    bound.sort();
    QCOMPARE(listed, bound);
}

QTEST_MAIN(ShortcutsTest)
#include "ShortcutsTest.moc"
