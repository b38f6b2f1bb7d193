#include "app/ProposForm.h"
#include "app/WindowPlacement.h"

#include "widgets/AsUrlLabel.h"
#include "widgets/LabelBorder.h"
#include "widgets/SvgPicture.h"
#include "widgets/TextFader.h"

#include <QContextMenuEvent>
#include <QLabel>

namespace {

// The texts of the dialog.
const char* const kCredit = "Un programme imaginé et réalisé par";
const char* const kAuthor = "Mathilde Aubrac";
const char* const kSpeciality = "Photographie numérique";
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
const char* const kSiteText = "www.corvelune.example";
const char* const kSiteAddress = "https://www.corvelune.example/";
const char* const kMailText = "auteur@corvelune.example";
const char* const kMailAddress = "mailto:auteur@corvelune.example";

QFont arial(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* textLabel(QWidget* parent, const char* text, const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

TProposForm::TProposForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProposForm"));
    setWindowTitle(QStringLiteral(" A propos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(401, 236);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x66, 0x5E, 0x55));
    setPalette(palette);

    // Banner with three centred lines over it.
    ImageBanniere = new SvgPicture(QStringLiteral("ImageBanniere"), QStringLiteral(":/pictures/propos-banniere.svg"), this);
    ImageBanniere->setGeometry(56, 0, 289, 105);
    LabelCredit = textLabel(this, kCredit, arial(11), QColor(0xE8, 0xE2, 0xD0));
    LabelCredit->setGeometry(56, 6, 289, 16);
    LabelAuteur = textLabel(this, kAuthor, arial(20, true), Qt::white);
    LabelAuteur->setGeometry(56, 24, 289, 26);
    LabelSpecialite = textLabel(this, kSpeciality, arial(14), QColor(0xFF, 0xFF, 0xE8));
    LabelSpecialite->setGeometry(56, 52, 289, 18);
    for (QLabel* label : {LabelCredit, LabelAuteur, LabelSpecialite})
        label->setAlignment(Qt::AlignCenter);

    TextFader1 = new TTextFader(this);
    TextFader1->setObjectName(QStringLiteral("TextFader1"));
    TextFader1->setGeometry(26, 88, 349, 25);
    QStringList lines;
    for (const char* line : kQualifications)
        lines << QString::fromUtf8(line);
    TextFader1->setLines(lines);
    TextFader1->setLineDelay(1250);

    // The framed band across the dialog, with the title picture over it.
    LabelBorder1 = new TLabelBorder(this);
    LabelBorder1->setObjectName(QStringLiteral("LabelBorder1"));
    LabelBorder1->setGeometry(-28, 120, 457, 56);
    LabelBorder1->setColor(QColor(0x4D, 0x4D, 0x39));
    LabelBorder1->setBorderColor(Qt::white);
    ImageTitre = new SvgPicture(QStringLiteral("ImageTitre"), QStringLiteral(":/pictures/propos-titre.svg"), this);
    ImageTitre->setGeometry(48, 118, 306, 53);

    // The two link rows.
    LabelSiteWeb = textLabel(this, "Site Web :", arial(16, true), Qt::white);
    LabelSiteWeb->move(60, 184);
    LabelSiteWeb->adjustSize();
    AsUrlLabelSite = new TAsUrlLabel(QStringLiteral("AsUrlLabelSite"), QString::fromLatin1(kSiteText),
                                     QString::fromLatin1(kSiteAddress), this);
    AsUrlLabelEmail = new TAsUrlLabel(QStringLiteral("AsUrlLabelEmail"), QString::fromLatin1(kMailText),
                                      QString::fromLatin1(kMailAddress), this);
    for (TAsUrlLabel* link : {AsUrlLabelSite, AsUrlLabelEmail}) {
        QFont font = arial(16);
        font.setUnderline(link->font().underline());
        link->setFont(font);
        link->setNormalColor(Qt::white);
    }
    AsUrlLabelSite->setGeometry(143, 184, 206, 18);
    LabelEmail = textLabel(this, "E mail :", arial(16, true), Qt::white);
    LabelEmail->move(74, 204);
    LabelEmail->adjustSize();
    AsUrlLabelEmail->setGeometry(135, 204, 200, 18);
}

void TProposForm::PopupMenu1Popup()
{
    reject();
}

void TProposForm::Button1Click()
{
    reject();
}

void TProposForm::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    PopupMenu1Popup();
}

void TProposForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the screen the first time; later showings keep the place.
    if (!placed_) {
        placed_ = true;
        centreOnScreen(this);
    }
}
