/*
 * Builds a fixed-size dialog with a picture area above a strip of seven captioned values, and
 * fills those values from a FileFacts. The constructor lays the strip out from a table of rows
 * that also sets the label members, so writeFacts can rely on all of them. Accessible descriptions
 * are copies of the label texts and have to be renewed after the texts change. A right click
 * closes the dialog.
 */
#include "app/InformationForm.h"

#include "imaging/FileFacts.h"
#include "app/AccessibleWindows.h"
#include "app/FixedWindow.h"
#include "imaging/view/ImageAdapter.h"

#include <QLabel>
#include <QScopeGuard>

namespace {

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry, Qt::Alignment alignment,
                  const QString& name = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFont(windowFont());
    // Black is set on the label itself, so that a light-on-dark colour scheme does not change it.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

// A value too long for its label, cut with "…" where the eye misses least:
// a folder in the middle, a file name at the start so that its extension stays.
QString fittedText(const QLabel* label, const QString& text, Qt::TextElideMode mode)
{
    // Measures with the label's current font and width, so both must be set before a text is
    // fitted.
    return label->fontMetrics().elidedText(text, mode, label->contentsRect().width());
}

}  // namespace

TInformationForm::TInformationForm(QWidget* parent) : QDialog(parent)
{
    setUpFixedWindow(this, {.name = QStringLiteral("InformationForm"), .caption = QStringLiteral(" Informations"),
                            .clientSize = QSize(313, 452), .background = QColor(0x4D, 0x4D, 0x39),
                            .rightClick = [this]() { PopupMenu1Popup(); }});

    Image1 = new TImageAdapter(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 297, 297);
    Image1->setCenter(true);
    Image1->setProportional(true);
    Image1->setAccessibleName(QStringLiteral("Image source"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 313, 315, 129);
    // A plain child widget does not paint its background by default; filling it with the button
    // colour keeps the dialog's dark background from showing through the strip.
    Panel1->setAutoFillBackground(true);
    QPalette stripPalette = Panel1->palette();
    stripPalette.setColor(QPalette::Window, stripPalette.color(QPalette::Button));
    Panel1->setPalette(stripPalette);

    // Captions left-aligned at x = 8; values right-aligned, ending at x = 304.
    struct Row {
        // Tops are 16 pixels apart. For each row left + width must make 304, as in 56 + 248 or 191
        // + 113, or the right-aligned values no longer line up.
        int top;
        const char* caption;
        // The address of the member, since the label itself is only made in the loop below.
        QLabel** value;
        const char* name;
        int left;
        int width;
        const char* initial;
    };
    const Row rows[] = {
        {8, "Nom", &LabelNOM, "LabelNOM", 56, 248, "Nom"},
        {24, "Répertoire", &LabelREPERTOIRE, "LabelREPERTOIRE", 63, 241, "Répertoire"},
        {40, "Format", &LabelFORMAT, "LabelFORMAT", 73, 231, "Format"},
        {56, "Date de modification", &LabelDATE, "LabelDATE", 191, 113, "Date"},
        {72, "Largeur", &LabelLARGEUR, "LabelLARGEUR", 175, 129, "Largeur"},
        {88, "Hauteur", &LabelHAUTEUR, "LabelHAUTEUR", 175, 129, "Hauteur"},
        {104, "Taille", &LabelTAILLE, "LabelTAILLE", 151, 153, "Taille"},
    };
    for (const Row& row : rows) {
        const QString caption = QString::fromUtf8(row.caption);
        // Measured in the font makeLabel sets, with 2 pixels to spare, so the caption is not
        // clipped.
        const int captionWidth = QFontMetrics(windowFont()).horizontalAdvance(caption) + 2;
        QLabel* captionLabel = makeLabel(Panel1, caption, QRect(8, row.top, captionWidth, 17), Qt::AlignLeft);
        *row.value = makeLabel(Panel1, QString::fromUtf8(row.initial), QRect(row.left, row.top, row.width, 17),
                               Qt::AlignRight, QString::fromLatin1(row.name));
        markAsField(*row.value, captionLabel);
    }
    // Comes after the loop, because it reads all seven labels.
    describeValues();
}

// Assistive technologies read each value as a read-only text named and
// labelled by its caption; its description repeats it.
void TInformationForm::describeValues()
{
    for (QLabel* value : {LabelNOM, LabelREPERTOIRE, LabelFORMAT, LabelDATE, LabelLARGEUR, LabelHAUTEUR, LabelTAILLE})
        value->setAccessibleDescription(value->text());
}

void TInformationForm::writeFacts(const FileFacts& facts)
{
    // Also when the date fails after the other labels were written.
    const auto describe = qScopeGuard([this]() { describeValues(); });
    // Cut at the left, a long name keeps its end, as in "…plage.jpg".
    LabelNOM->setText(fittedText(LabelNOM, facts.name, Qt::ElideLeft));
    LabelREPERTOIRE->setText(fittedText(LabelREPERTOIRE, facts.folder, Qt::ElideMiddle));
    LabelHAUTEUR->setText(pixelCountText(facts.height));
    LabelLARGEUR->setText(pixelCountText(facts.width));
    LabelTAILLE->setText(byteCountText(facts.size));
    // Without a format name the label keeps the text it had, at first the word "Format".
    if (facts.formatName)
        LabelFORMAT->setText(*facts.formatName);
    // Written last: if the date fails, the labels before it already hold the new file's facts and
    // this one keeps its old text.
    LabelDATE->setText(dateLabelText(facts));
}

// Reached from the event filter that setUpFixedWindow installs, for a right click on the dialog or
// a context-menu request passed up from a control. The dialog closes with the Rejected result.
void TInformationForm::PopupMenu1Popup()
{
    reject();
}
