// The help pages describe the program as it is: each command of the icon
// tables is shown with the picture its icon really draws (the descriptions
// below were checked against the icons rendered with rsvg-convert), and what
// the pages say of saving over a file matches the save dialogs' settings.
#include "app/Application.h"
#include "app/PrincipalForm.h"
#include "app/PrincipalFormBis.h"
#include "widgets/ClickableIcon.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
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
