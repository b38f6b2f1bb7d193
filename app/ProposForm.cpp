/*
 * Builds the whole about dialog in its constructor, from the top down at fixed positions in a 401
 * by 236 window. The dialog is the parent of its widgets, so Qt deletes them with it. Where
 * widgets overlap, the one created later lies on top, so the order of creation matters. Nothing is
 * refreshed afterwards, and both handlers simply reject the dialog.
 */
#include "app/ProposForm.h"

#include "app/FixedWindow.h"
#include "app/KeyboardOrder.h"
#include "widgets/AsUrlLabel.h"
#include "widgets/LabelBorder.h"
#include "widgets/SvgPicture.h"
#include "widgets/TextFader.h"

#include <QLabel>

namespace {

// The texts of the dialog.
const char* const kCredit = "Un programme imaginé et réalisé par";
const char* const kAuthor = "Mathilde Aubrac";
const char* const kSpeciality = "Photographie numérique";
// The constructor loops over the whole array, so lines can be added or removed without a count to
// update. The accents are why these texts go through fromUtf8().
const char* const kQualifications[] = {
    "Photographe indépendante depuis 1998",
    "Diplômée d'une école nationale de photographie",
    "Spécialiste de la retouche et du traitement d'images",
    "Formatrice en imagerie numérique",
    "Conceptrice de logiciels pour la photographie",
    "Attentive à la compression JPEG et aux couleurs",
    "Auteure de guides pratiques sur l'impression photo",
    "Membre d'un club de photographes amateurs",
    "À l'écoute de vos remarques et de vos idées",
};
// Each link is a pair: the text shown, then the full address with its scheme.
const char* const kSiteText = "www.corvelune.example";
const char* const kSiteAddress = "https://www.corvelune.example/";
const char* const kMailText = "auteur@corvelune.example";
const char* const kAuthorAddress = "mailto:auteur@corvelune.example";

// Sizes are in pixels, as the geometries are, so the texts keep their proportion to the boxes
// given to them.
QFont arial(int pixels, bool bold = false)
{
    return pixelFont(QStringLiteral("Arial"), pixels, bold);
}

QLabel* textLabel(QWidget* parent, const char* text, const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setFont(font);
    // A changed copy of the palette is set back, so the other colour roles stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

TProposForm::TProposForm(QWidget* parent) : QDialog(parent)
{
    setUpFixedWindow(this, {.name = QStringLiteral("ProposForm"), .caption = QStringLiteral(" A propos"),
                            .clientSize = QSize(401, 236), .background = QColor(0x66, 0x5E, 0x55),
                            .windowFont = false, .rightClick = [this]() { PopupMenu1Popup(); }});

    // Banner with three centred lines over it.
    imageBanniere = new SvgPicture(QStringLiteral("ImageBanniere"), QStringLiteral(":/pictures/propos-banniere.svg"), this);
    // Centred in the window: (401 - 289) / 2 = 56. The three labels take the same left edge and
    // width, so centring their text centres it on the banner.
    imageBanniere->setGeometry(56, 0, 289, 105);
    labelCredit = textLabel(this, kCredit, arial(11), QColor(0xE8, 0xE2, 0xD0));
    labelCredit->setGeometry(56, 6, 289, 16);
    labelAuteur = textLabel(this, kAuthor, arial(20, true), Qt::white);
    labelAuteur->setGeometry(56, 24, 289, 26);
    labelSpecialite = textLabel(this, kSpeciality, arial(14), QColor(0xFF, 0xFF, 0xE8));
    labelSpecialite->setGeometry(56, 52, 289, 18);
    for (QLabel* label : {labelCredit, labelAuteur, labelSpecialite})
        label->setAlignment(Qt::AlignCenter);

    textFader1 = new TTextFader(this);
    textFader1->setObjectName(QStringLiteral("TextFader1"));
    // Starts at 88 while the banner ends at 105, so the fader covers its last 17 pixels.
    textFader1->setGeometry(26, 88, 349, 25);
    QStringList lines;
    for (const char* line : kQualifications)
        lines << QString::fromUtf8(line);
    textFader1->setLines(lines);
    textFader1->setLineDelay(1250);

    // The framed band across the dialog, with the title picture over it.
    labelBorder1 = new TLabelBorder(this);
    labelBorder1->setObjectName(QStringLiteral("LabelBorder1"));
    // The band runs from -28 to 429, 28 pixels past either side of the window, so its left and
    // right borders are cut off and only the top and bottom ones show.
    labelBorder1->setGeometry(-28, 120, 457, 56);
    labelBorder1->setColor(QColor(0x4D, 0x4D, 0x39));
    labelBorder1->setBorderColor(Qt::white);
    imageTitre = new SvgPicture(QStringLiteral("ImageTitre"), QStringLiteral(":/pictures/propos-titre.svg"), this);
    imageTitre->setGeometry(48, 118, 306, 53);

    // The two link rows.
    labelSiteWeb = textLabel(this, "Site Web :", arial(16, true), Qt::white);
    labelSiteWeb->move(60, 184);
    // The label takes the size of its text; the link beside it has a fixed x, so a longer caption
    // or larger font could run under it.
    labelSiteWeb->adjustSize();
    asUrlLabelSite = new TAsUrlLabel(QStringLiteral("AsUrlLabelSite"), QString::fromLatin1(kSiteText),
                                     QString::fromLatin1(kSiteAddress), this);
    asUrlLabelEmail = new TAsUrlLabel(QStringLiteral("AsUrlLabelEmail"), QString::fromLatin1(kMailText),
                                      QString::fromLatin1(kAuthorAddress), this);
    for (TAsUrlLabel* link : {asUrlLabelSite, asUrlLabelEmail}) {
        QFont font = arial(16);
        // setFont() replaces the whole font, so the link's underline is read first and carried
        // over; a plain Arial font would remove it.
        font.setUnderline(link->font().underline());
        link->setFont(font);
        link->setNormalColor(Qt::white);
    }
    asUrlLabelSite->setGeometry(143, 184, 206, 18);
    labelEmail = textLabel(this, "E mail :", arial(16, true), Qt::white);
    labelEmail->move(74, 204);
    labelEmail->adjustSize();
    asUrlLabelEmail->setGeometry(135, 204, 200, 18);
    setKeyboardOrder(this, {asUrlLabelSite, asUrlLabelEmail});
}

void TProposForm::PopupMenu1Popup()
{
    // Ends the exec() that shows the dialog.
    reject();
}

void TProposForm::Button1Click()
{
    reject();
}
