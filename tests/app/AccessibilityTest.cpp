// What assistive technologies see of every window: push buttons named after
// their commands, panes described by their pictures, sliders reading their
// value texts, the information values named by their captions, and nothing
// one can act on left without a name.
#include "tests/app/WindowSetFixture.h"
#include "tests/support/AccessibleQueries.h"
#include "tests/support/TestPictures.h"

#include "app/Application.h"
#include "imaging/FileFacts.h"
#include "app/HelpComponent.h"
#include "app/HelpViewer.h"
#include "app/InformationForm.h"
#include "app/PrincipalFormBis.h"
#include "app/ProposForm.h"
#include "common/Errors.h"
#include "imaging/Bitmap.h"
#include "imaging/view/ImageAdapter.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QSlider>
#include <QTest>

namespace {

// The windows by their instance names; the help window once a request made it.
QWidget* windowNamed(const QString& name)
{
    if (name == QLatin1String("PrincipalForm"))
        return windows().PrincipalForm;
    if (name == QLatin1String("PrincipalFormBis"))
        return windows().PrincipalFormBis;
    if (name == QLatin1String("InformationForm"))
        return windows().InformationForm;
    if (name == QLatin1String("ProposForm"))
        return windows().ProposForm;
    // Any name not matched above means the help window, so names in the test rows must be spelt as
    // in kWindows. The index is requested first because the viewer is made on demand.
    windows().PrincipalForm->HHComp1->displayIndex();
    return windows().PrincipalForm->HHComp1->viewer();
}

// Feeds the icon test only. The other tables spell out their windows themselves, so a new window
// needs rows there too.
const QStringList kWindows{"PrincipalForm", "PrincipalFormBis", "InformationForm", "ProposForm", "HelpViewer"};

}  // namespace

// A function ending in _data fills the table of the test it is named after. Qt Test runs init and
// cleanup around every row, so a slider moved or a picture set by one row cannot reach the next.
class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, ahead of the first init, so the application is set up before any window is
    // created.
    void initTestCase() { setupApplication(*qApp); }
    void init() { createShownWindowSet(); }
    void cleanup() { destroyWindowSet(); }

    void everyIconIsAPushButtonWithItsCommand_data();
    void everyIconIsAPushButtonWithItsCommand();
    void exportWindowIcons();
    void panesAreImagesDescribingTheirPicture_data();
    void panesAreImagesDescribingTheirPicture();
    void slidersReadTheirValueTexts_data();
    void slidersReadTheirValueTexts();
    void informationValuesNamedByTheirCaptions();
    void windowRoles_data();
    void windowRoles();
    void nothingToActOnIsNameless_data();
    void nothingToActOnIsNameless();
};

void AccessibilityTest::everyIconIsAPushButtonWithItsCommand_data()
{
    QTest::addColumn<QString>("window");
    for (const QString& window : kWindows)
        QTest::newRow(qPrintable(window)) << window;
}

// Goes through the icons of one window, asking each for a name that no other icon there has: two
// buttons that sound alike could not be told apart. The set of names starts empty for each window,
// so different windows may share a command.
void AccessibilityTest::everyIconIsAPushButtonWithItsCommand()
{
    QFETCH(QString, window);
    QSet<QString> names;
    QWidget* shown = windowNamed(window);
    // The search is recursive and also enters dialogs owned by the window, whose icons may rightly
    // repeat a name.
    for (ClickableIcon* icon : shown->findChildren<ClickableIcon*>()) {
        if (icon->window() != shown)
            continue;  // an icon of a dialog the window owns
        QAccessibleInterface* button = accessible(icon);
        const QString name = button->text(QAccessible::Name);
        QCOMPARE(button->role(), QAccessible::Button);
        // With an empty name the icon can be identified only by its object name, which the message
        // therefore carries.
        QVERIFY2(!name.isEmpty(), qPrintable(icon->objectName()));
        QVERIFY2(!names.contains(name), qPrintable(name + " twice"));
        names << name;
        // The whole list is compared, so an extra action fails as much as a missing press action.
        QCOMPARE(button->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QVERIFY(icon->toolTip().isEmpty());
    }
}

// Pins three icons to their exact names and shortcuts, where the general icon test accepts any
// name that is unique and says nothing about keys.
void AccessibilityTest::exportWindowIcons()
{
    TPrincipalFormBis* bis = windows().PrincipalFormBis;
    // Native key texts vary with the platform, so the expected text is made by the same conversion
    // instead of being written out. The result is a list of one because key bindings are returned
    // as a list.
    const auto keys = [](QKeySequence sequence) { return QStringList{sequence.toString(QKeySequence::NativeText)}; };
    const struct {
        ClickableIcon* icon;
        const char* name;
        QStringList keys;
    } icons[] = {
        {bis->Image20, "Convertir", keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C))},
        {bis->Image18, "Enregistrer", keys(QKeySequence(Qt::CTRL | Qt::Key_S))},
        {bis->Image8, "Effacer", keys(QKeySequence(Qt::Key_Delete))},
    };
    for (const auto& entry : icons) {
        QCOMPARE(accessibleNameOf(entry.icon), QString::fromUtf8(entry.name));
        QCOMPARE(accessible(entry.icon)->actionInterface()->keyBindingsForAction(
                     QAccessibleActionInterface::pressAction()),
                 entry.keys);
    }
}

// The object name Image1 occurs in all three windows, so a row needs the window as well as the
// pane, and the lookup starts from that window.
void AccessibilityTest::panesAreImagesDescribingTheirPicture_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("name");
    QTest::newRow("main source") << "PrincipalForm" << "Image1" << "Image source";
    QTest::newRow("main result") << "PrincipalForm" << "Image2" << "Image résultat";
    QTest::newRow("export source") << "PrincipalFormBis" << "Image1" << "Image source";
    QTest::newRow("export result") << "PrincipalFormBis" << "Image2" << "Image résultat";
    QTest::newRow("information") << "InformationForm" << "Image1" << "Image source";
}

void AccessibilityTest::panesAreImagesDescribingTheirPicture()
{
    QFETCH(QString, window);
    QFETCH(QString, pane);
    QFETCH(QString, name);
    auto* view = windowNamed(window)->findChild<TImageAdapter*>(pane);
    // findChild gives null when no child has both this type and this name; the test stops here
    // before using it.
    QVERIFY(view);
    QCOMPARE(accessible(view)->role(), QAccessible::Graphic);
    QCOMPARE(accessibleNameOf(view), name);
    // The windows are new for each row, so the pane has not been given a picture yet.
    QCOMPARE(accessibleDescriptionOf(view), QStringLiteral("vide"));

    const Picture photo = solidPicture(400, 300, Qt::darkCyan);
    view->setPicture(&photo);
    QCOMPARE(accessibleDescriptionOf(view), QStringLiteral("400 x 300 pixels"));
    // One pixel by 4000 is far from the pane's proportions: the description must give the
    // picture's own size, not the size at which it is shown.
    const Picture narrow = solidPicture(1, 4000, Qt::darkCyan);
    view->setPicture(&narrow);
    QCOMPARE(accessibleDescriptionOf(view), QStringLiteral("1 x 4000 pixels"));
    // Taking the picture away must bring back the empty description rather than leave the last
    // size standing.
    view->setPicture(nullptr);
    QCOMPARE(accessibleDescriptionOf(view), QStringLiteral("vide"));
}

// Seven rows for each of two windows. The copy counts cover the change of wording: 0 and 1 take
// the singular, 2 and above the plural.
void AccessibilityTest::slidersReadTheirValueTexts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("quality");  // else the copy count
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    for (const char* window : {"PrincipalForm", "PrincipalFormBis"}) {
        // The window's name goes into the row's name, giving for example "PrincipalForm quality
        // 45", so a failure tells which window it came from.
        const auto row = [window](const char* what, bool quality, int position, const char* text) {
            QTest::addRow("%s %s", window, what) << QString::fromLatin1(window) << quality << position
                                                 << QString::fromUtf8(text);
        };
        row("quality 0", true, 0, "0 %");
        row("quality 45", true, 45, "45 %");
        row("quality 100", true, 100, "100 %");
        row("no copy", false, 0, "0 copie");
        row("one copy", false, 1, "1 copie");
        row("two copies", false, 2, "2 copies");
        row("twelve copies", false, 12, "12 copies");
    }
}

void AccessibilityTest::slidersReadTheirValueTexts()
{
    QFETCH(QString, window);
    QFETCH(bool, quality);
    QFETCH(int, position);
    QFETCH(QString, text);
    auto* bar = windowNamed(window)->findChild<TExTrackBar*>(quality ? "TrackBarCOMPRESS" : "TrackBarPRINT");
    QVERIFY(bar);
    // Roles and texts are asked of the inner slider, not of the track bar widget around it.
    QSlider* slider = bar->slider();
    QCOMPARE(accessible(slider)->role(), QAccessible::Slider);
    QCOMPARE(accessibleNameOf(slider), quality ? QStringLiteral("Compression") : QStringLiteral("Impression"));
    // The starting texts are checked before anything moves, which shows that they are there
    // without a change of position. No row uses position 80 for quality or 6 for copies, so each
    // move below has to replace the starting text.
    QCOMPARE(accessibleDescriptionOf(slider), quality ? QStringLiteral("80 %") : QStringLiteral("6 copies"));

    bar->setPosition(position);
    QCOMPARE(accessibleDescriptionOf(slider), text);
}

void AccessibilityTest::informationValuesNamedByTheirCaptions()
{
    TInformationForm* form = windows().InformationForm;
    // Values and captions are matched by index: entry 3 pairs LabelDATE with "Date de
    // modification". Both lists must keep the same order and length, and the loop's 7 must follow
    // them.
    QLabel* const values[] = {form->LabelNOM,     form->LabelREPERTOIRE, form->LabelFORMAT, form->LabelDATE,
                              form->LabelLARGEUR, form->LabelHAUTEUR,    form->LabelTAILLE};
    const QStringList captions{"Nom", "Répertoire", "Format", "Date de modification", "Largeur", "Hauteur", "Taille"};
    // Compares each description with the label's present text, so it can be repeated after every
    // write. It would also hold if nothing had been written, which is why fixed texts are checked
    // after each call.
    const auto check = [&]() {
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(accessibleNameOf(values[i]), captions[i]);
            QCOMPARE(accessibleDescriptionOf(values[i]), values[i]->text());
        }
    };
    check();
    // Before any facts are written the date label shows "Date", while its name is already the full
    // caption.
    QCOMPARE(accessibleDescriptionOf(form->LabelDATE), QStringLiteral("Date"));

    FileFacts facts;
    facts.name = QStringLiteral("vacances.jpg");
    facts.folder = QStringLiteral("/photos");
    facts.extension = QStringLiteral(".jpg");
    facts.formatName = QStringLiteral("File Interchange Format");
    // Seven digits show that the size is written without separators between the thousands.
    facts.size = 1234567;
    facts.width = 4000;
    facts.height = 3000;
    facts.modified = QDateTime(QDate(2009, 9, 6), QTime(22, 18));
    form->writeFacts(facts);
    check();
    QCOMPARE(accessibleDescriptionOf(form->LabelNOM), QStringLiteral("vacances.jpg"));
    QCOMPARE(accessibleDescriptionOf(form->LabelTAILLE), QStringLiteral("1234567 octets"));

    // A date that cannot be read fails after the other labels were written:
    // their descriptions follow them.
    facts.name = QStringLiteral("parti.jpg");
    // Name and size both differ from the first call, so a description left over from it would be
    // noticed.
    facts.size = 0;
    facts.modified.reset();
    // The exception is expected and caught by the macro, so the test goes on to look at the labels
    // as the failed call left them.
    QVERIFY_THROWS_EXCEPTION(Exception, form->writeFacts(facts));
    check();
    QCOMPARE(accessibleDescriptionOf(form->LabelNOM), QStringLiteral("parti.jpg"));
    QCOMPARE(accessibleDescriptionOf(form->LabelTAILLE), QStringLiteral("0 octets"));
}

// The main and help windows are plain windows, the other three dialogs. Names are compared
// exactly, including the leading space in " Informations" and " A propos".
void AccessibilityTest::windowRoles_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("main") << "PrincipalForm" << int(QAccessible::Window) << "CORVELUNE (Version 1.2)";
    QTest::newRow("export") << "PrincipalFormBis" << int(QAccessible::Dialog) << "PrincipalFormBis";
    QTest::newRow("information") << "InformationForm" << int(QAccessible::Dialog) << " Informations";
    QTest::newRow("about") << "ProposForm" << int(QAccessible::Dialog) << " A propos";
    QTest::newRow("help") << "HelpViewer" << int(QAccessible::Window) << "Aide de Corvelune";
}

void AccessibilityTest::windowRoles()
{
    QFETCH(QString, window);
    QFETCH(int, role);
    QFETCH(QString, name);
    QWidget* widget = windowNamed(window);
    // A window that was not made is reported here instead of being handed to the accessibility
    // queries.
    QVERIFY(widget);
    // Roles are compared as numbers, so a failure prints the two role values.
    QCOMPARE(int(accessible(widget)->role()), role);
    QCOMPARE(accessibleNameOf(widget), name);
}

void AccessibilityTest::nothingToActOnIsNameless_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("named");  // some of what must be there
    QTest::newRow("main") << "PrincipalForm"
                          << QStringList{"Ouvrir", "Image source", "Compression", "contact@corvelune.example"};
    QTest::newRow("export") << "PrincipalFormBis"
                            << QStringList{"Convertir", "Enregistrer", "Effacer", "Image source", "Image résultat",
                                           "Compression", "Impression"};
    QTest::newRow("information") << "InformationForm" << QStringList{"Image source", "Nom", "Taille"};
    QTest::newRow("about") << "ProposForm"
                           << QStringList{"www.corvelune.example", "auteur@corvelune.example",
                                          "Photographe indépendante depuis 1998"};
    QTest::newRow("help") << "HelpViewer" << QStringList{"Page d'aide", "Sommaire", "Index"};
}

// Walks the whole accessible tree of a window and requires a name on each node that has one of the
// listed roles or can be pressed. Other nodes, such as plain text, may be nameless.
void AccessibilityTest::nothingToActOnIsNameless()
{
    QFETCH(QString, window);
    QFETCH(QStringList, named);
    const QList<QAccessibleInterface*> nodes = accessibleTree(accessible(windowNamed(window)));
    const QSet<QAccessible::Role> looked = {QAccessible::Button, QAccessible::Link,         QAccessible::Slider,
                                            QAccessible::Graphic, QAccessible::EditableText, QAccessible::Document};
    QStringList names;
    for (QAccessibleInterface* node : nodes) {
        const QString name = node->text(QAccessible::Name);
        // Not every node has an action interface; one without it counts as having no actions.
        const QStringList actions = node->actionInterface() ? node->actionInterface()->actionNames() : QStringList();
        // A node need not have an object behind it, so the message gives the role number first and
        // the object name only where there is one.
        if (looked.contains(node->role()) || actions.contains(QAccessibleActionInterface::pressAction()))
            QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("a nameless %1 (%2)")
                                                     .arg(int(node->role()))
                                                     .arg(node->object() ? node->object()->objectName() : "")));
        // Names are collected from all nodes, including those not checked above, since a row may
        // ask for plain text.
        names << name;
    }
    // Guards against an empty or cut-off tree, in which the loop above would find nothing nameless
    // and pass.
    for (const QString& name : named)
        QVERIFY2(names.contains(name), qPrintable(name));
}

// Makes the application object that initTestCase reaches through qApp, then runs the private slots
// as tests.
QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
