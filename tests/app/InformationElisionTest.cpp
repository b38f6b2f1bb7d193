// In the information dialog a name or folder too wide for its label is cut
// with "…" (at the start for a name, in the middle for a folder) and its text
// never reaches into the caption beside it; short values stand whole.
#include "app/Application.h"
#include "imaging/FileFacts.h"
#include "app/InformationForm.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

const QChar kEllipsis(0x2026);

// Only the folder and the name vary. The extension comes from the name and the format from the
// extension, so "a.JPG" ends up as "File Interchange Format"; the other values are fixed.
FileFacts factsOf(const QString& folder, const QString& name)
{
    FileFacts facts;
    facts.name = name;
    facts.folder = folder;
    facts.extension = fileExtensionOf(name);
    facts.formatName = formatNameOf(facts.extension);
    facts.size = 1234567;
    facts.width = 4000;
    facts.height = 3000;
    facts.modified = QDateTime(QDate(2024, 7, 14), QTime(10, 0));
    return facts;
}

// The caption of the row whose value label is `value`: the label at x = 8 on its line.
QLabel* captionOf(const TInformationForm& form, const QLabel* value)
{
    // Rows are matched by geometry, so a caption counts only if its y equals that of the value
    // exactly. Moving one label of a row by a pixel in the form makes this return null, which
    // rowProblem reports.
    for (QLabel* label : form.Panel1->findChildren<QLabel*>())
        if (label != value && label->x() == 8 && label->y() == value->y())
            return label;
    return nullptr;
}

// Returns an empty string when the row is sound, otherwise a sentence naming the label, which the
// test prints as its failure message. The checks run in order: caption present, text within its
// label, text clear of the caption.
QString rowProblem(const TInformationForm& form, const QLabel* value)
{
    const QLabel* caption = captionOf(form, value);
    if (!caption)
        return QStringLiteral("no caption beside ") + value->objectName();
    // Measured with the label's own font, so the check stays right if a row is given another font.
    const int textWidth = value->fontMetrics().horizontalAdvance(value->text());
    if (textWidth > value->contentsRect().width())
        return value->objectName() + QStringLiteral(" is wider than its label");
    // Right-aligned: the text starts where the label's width leaves it.
    const int textLeft = value->x() + value->contentsRect().right() + 1 - textWidth;
    // The caption is taken as left-aligned, so its text ends at x plus its advance: at x = 8 with
    // 60 pixels of text it ends at 68.
    const int captionRight = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
    // Equality counts as a collision. With a caption ending at 68, a value starting at 68 fails
    // and one starting at 69 passes.
    if (textLeft <= captionRight)
        return value->objectName() + QStringLiteral(" reaches into \"") + caption->text() + u'"';
    return {};
}

}  // namespace

class InformationElisionTest : public QObject {
    Q_OBJECT
private slots:
    // QTEST_MAIN has already built the application object, so the setup is applied to that
    // instance before a form is made.
    void initTestCase() { setupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void longValuesAreCut()
    {
        TInformationForm form;
        const QString folder = QStringLiteral("/home/utilisateur/Images/Vacances en Bretagne 2024/Jour 3 - la pointe du Raz");
        const QString name = QStringLiteral("photographie-du-phare-au-coucher-du-soleil-depuis-la-falaise.jpg");
        form.writeFacts(factsOf(folder, name));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        const QString shownName = form.LabelNOM->text();
        QVERIFY2(shownName.startsWith(kEllipsis), qPrintable(shownName));
        QVERIFY(shownName.endsWith(QStringLiteral(".jpg")));
        // Dropping the first character removes the "…"; what remains must be the unaltered tail of
        // the name, so nothing else may be cut or replaced.
        QVERIFY(name.endsWith(shownName.mid(1)));

        const QString shownFolder = form.LabelREPERTOIRE->text();
        const qsizetype cut = shownFolder.indexOf(kEllipsis);
        // The cut has to leave at least one character on each side; a "…" at either end would mean
        // the folder was cut as a name is.
        QVERIFY2(cut > 0 && cut < shownFolder.size() - 1, qPrintable(shownFolder));
        QVERIFY(folder.startsWith(shownFolder.left(cut)));
        QVERIFY(folder.endsWith(shownFolder.mid(cut + 1)));

        // All seven values are checked, because a long format or date could run into its caption
        // just as a name could.
        for (const QLabel* value : {form.LabelNOM, form.LabelREPERTOIRE, form.LabelFORMAT, form.LabelDATE,
                                    form.LabelLARGEUR, form.LabelHAUTEUR, form.LabelTAILLE}) {
            const QString problem = rowProblem(form, value);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

    void shortValuesStandWhole()
    {
        TInformationForm form;
        // The form is never shown here: the label texts must be final as soon as writeFacts
        // returns.
        form.writeFacts(factsOf(QStringLiteral("/srv/photos"), QStringLiteral("a.JPG")));
        QCOMPARE(form.LabelNOM->text(), QStringLiteral("a.JPG"));
        QCOMPARE(form.LabelREPERTOIRE->text(), QStringLiteral("/srv/photos"));
        QCOMPARE(form.LabelFORMAT->text(), QStringLiteral("File Interchange Format"));
    }
};

QTEST_MAIN(InformationElisionTest)
#include "InformationElisionTest.moc"
