// The help pages describe the program as it is: each command of the icon
// tables is shown with the picture its icon really draws (the descriptions
// below were checked against the icons rendered with rsvg-convert), and what
// the pages say of saving over a file matches the save dialogs' settings.
// Every page is also read by Python's HTML parser (help_pages.py), against
// what the windows really have: their keys, commands and names.
#include "app/Application.h"
#include "app/CommandShortcuts.h"
#include "app/HelpViewer.h"
#include "app/InformationForm.h"
#include "app/PrincipalForm.h"
#include "app/PrincipalFormBis.h"
#include "app/ProposForm.h"
#include "tests/support/AccessibleQueries.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/TempFolder.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>

namespace {

// What each icon resource draws, in the words of the help pages.
const QHash<QString, QString> kDrawn{
    {"effacer", "Page blanche"},
    {"rafraichir", "Page et flèches vertes en cercle"},
    {"couper", "Ciseaux"},
    {"copier", "Deux pages"},
    {"coller", "Presse-papiers et page"},
    {"imprimer", "Imprimante"},
    {"ouvrir", "Photo et signe plus"},
    {"convertir", "Photo et flèche"},
    {"enregistrer", "Photo et coche"},
    {"informer", "Photo et «&nbsp;i&nbsp;»"},
    {"multiplier", "Deux photos empilées"},
    {"aide", "Point d'interrogation"},
    {"propos", "Maillon"},
    {"quitter", "Bouton marche-arrêt"},
    {"recuperer", "Page et flèche bleue vers la gauche"},
};

// The icons without a hint are named in the pages by their command.
const QHash<QString, QString> kUnhinted{{"Image33", "Aide"}, {"Image30", "A propos"}};

QString page(const QString& name)
{
    QFile file(QStringLiteral(CORVELUNE_SOURCE_DIR "/resources/help/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The pictures that a page's icon tables give each command.
QMultiHash<QString, QString> describedIcons(const QString& text)
{
    QMultiHash<QString, QString> described;
    static const QRegularExpression row(QStringLiteral("<tr><td>([^<]+)</td><td><b>([^<]+)</b>"));
    for (const QRegularExpressionMatch& match : row.globalMatch(text))
        described.insert(match.captured(2), match.captured(1));
    return described;
}

// What is wrong between a window's icons and a page's tables.
QStringList mismatches(QWidget& window, const QString& pageName)
{
    const QMultiHash<QString, QString> described = describedIcons(page(pageName));
    QStringList problems;
    for (ClickableIcon* icon : window.findChildren<ClickableIcon*>()) {
        const QString command = icon->hint().trimmed().isEmpty() ? kUnhinted.value(icon->objectName())
                                                                  : icon->hint().trimmed();
        const QString picture = QFileInfo(icon->resource()).baseName();
        if (!described.contains(command))
            problems << pageName + ": no row for " + command;
        else if (!described.values(command).contains(kDrawn.value(picture)))
            problems << pageName + ": " + command + " is described as " + described.values(command).join(" / ")
                            + ", its icon draws " + kDrawn.value(picture, picture);
    }
    return problems;
}

// Keys every window with controls has beside its table: Tab goes through
// them, Space and Entrée run an icon, the arrows, pages and ends move a slider.
const QStringList kMovingKeys{"Tab", "Maj+Tab", "Espace", "Entrée", "Gauche", "Droite", "Haut", "Bas",
                              "Page préc", "Page suiv", "Début", "Fin"};

// The command a key of the table runs: its icon's command name, or the
// slider it moves.
QString commandOf(QWidget& window, const CommandKey& key)
{
    if (key.slider)
        return window.findChild<TExTrackBar*>(key.slider)->slider()->accessibleName();
    auto* icon = window.findChild<ClickableIcon*>(key.icon);
    return icon->hint().trimmed().isEmpty() ? icon->accessibleName() : icon->hint().trimmed();
}

// What help_pages.py checks the pages against, for one window.
QJsonObject windowFacts(QWidget& window, const QStringList& otherKeys)
{
    QJsonArray keys;
    for (const CommandKey& key : commandKeys(window.objectName()))
        keys.append(QJsonArray{keysText(key.keys), commandOf(window, key)});
    QJsonArray names;
    const auto add = [&names](QString text) {
        text = text.trimmed();
        if (text.endsWith(QStringLiteral(" :")))
            text.chop(2);
        if (!text.isEmpty())
            names.append(text);
    };
    add(window.windowTitle());
    for (QAccessibleInterface* node : accessibleTree(QAccessible::queryAccessibleInterface(&window)))
        add(node->text(QAccessible::Name));
    for (ClickableIcon* icon : window.findChildren<ClickableIcon*>())
        add(icon->hint());
    for (QLabel* label : window.findChildren<QLabel*>())
        add(label->text());
    return QJsonObject{{"keys", keys}, {"other_keys", QJsonArray::fromStringList(otherKeys)}, {"names", names}};
}

}  // namespace

class HelpPagesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void iconsAreDescribedAsDrawn()
    {
        TPrincipalForm main;
        TPrincipalFormBis exportWindow;
        const QStringList problems =
            mismatches(main, "fenetre-principale.html") + mismatches(exportWindow, "export-pdf.html");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // The pages are well formed, their links lead somewhere, and the keys and
    // commands they name are the windows' own; each window's table of keys
    // lists its keys, no more, no less.
    void pagesNameWhatTheWindowsHave()
    {
        TPrincipalForm main;
        TPrincipalFormBis exportWindow(&main);
        TInformationForm information(&main);
        TProposForm about(&main);
        HelpViewer help(&main);
        const QStringList escape{"Échap"};
        const QJsonObject windows{
            {main.objectName(), windowFacts(main, kMovingKeys + escape)},
            {exportWindow.objectName(), windowFacts(exportWindow, kMovingKeys + escape)},
            {information.objectName(), windowFacts(information, escape)},
            {about.objectName(), windowFacts(about, escape + QStringList{"Tab", "Maj+Tab", "Entrée"})},
            {help.objectName(), windowFacts(help, escape + QStringList{"Tab", "Maj+Tab", "Entrée"})},
        };
        // What the program shows beside its windows: the confirmations'
        // answers and the open dialog's second filter.
        const QJsonArray shown{"Oui", "Non", TPrincipalForm::openDialogJPGSettings().filter.section('|', 2, 2)};

        TempFolder folder;
        const std::string facts = folder.file("windows.json");
        QFile file(QString::fromStdString(facts));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"windows", windows}, {"shown", shown}}).toJson());
        file.close();
        const ToolRun run = runTool({"/usr/bin/python3", CORVELUNE_SOURCE_DIR "/tests/app/help_pages.py",
                                     facts, CORVELUNE_SOURCE_DIR "/resources/help"});
        QVERIFY2(run.exitCode == 0, (run.out + run.err).c_str());
    }

    void savingOverAFileIsDescribedAsItIs()
    {
        QVERIFY(TPrincipalForm::saveDialog1Settings().overwritePrompt);
        QVERIFY(TPrincipalFormBis::saveDialogPDFSettings().overwritePrompt);
        const QString save = page("ouvrir-convertir-enregistrer.html");
        QVERIFY(!save.contains("sans question"));
        QVERIFY(save.contains("demande d'abord s'il faut le remplacer"));
        QVERIFY(page("export-pdf.html").contains("demande d'abord s'il faut le remplacer"));
    }
};

QTEST_MAIN(HelpPagesTest)
#include "HelpPagesTest.moc"
