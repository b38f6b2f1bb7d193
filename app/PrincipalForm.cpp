#include "app/PrincipalForm.h"

#include "app/CommandGuard.h"
#include "app/Confirmation.h"
#include "app/HelpComponent.h"
#include "app/PrincipalFormBis.h"
#include "app/WindowPlacement.h"
#include "app/WindowSet.h"
#include "imaging/view/ImageAdapter.h"
#include "widgets/AsUrlLabel.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"
#include "widgets/SvgPicture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>

namespace {

const QColor kBackground(0x66, 0x5E, 0x55);
const QColor kBannerColour(0x4D, 0x4D, 0x39);
const QColor kCreditColour(0xFF, 0xFF, 0xE8);
const QString kQuitQuestion = QStringLiteral("Voulez-vous vraiment quitter le programme ?           ");
const QString kMailAddress = QStringLiteral("mailto:contact@corvelune.example");

QFont pixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QString iconResource(const char* name)
{
    return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
}

QWidget* colouredArea(const QString& name, const QColor& colour, const QRect& bounds, QWidget* parent)
{
    auto* area = new QLabel(parent);
    area->setObjectName(name);
    QPalette colours = area->palette();
    colours.setColor(QPalette::Window, colour);
    area->setPalette(colours);
    area->setAutoFillBackground(true);
    area->setGeometry(bounds);
    return area;
}

}  // namespace

TPrincipalForm::TPrincipalForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PrincipalForm"));
    // A dialog border: fixed size, close button, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(770, 568);
    setWindowTitle(QStringLiteral("CORVELUNE (Version 1.2)"));
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    setPalette(colours);
    setAutoFillBackground(true);

    buildPanes();
    buildIcons();
    buildBanner();
    buildSliderStrip();

    HHComp1 = new THHComp(this);
    setActiveControl(Panel1);
}

TPrincipalForm::~TPrincipalForm() = default;

void TPrincipalForm::buildPanes()
{
    Image1 = new TImageAdapter(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(40, 16, 321, 321);
    Image2 = new TImageAdapter(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(409, 16, 321, 321);
    for (TImageAdapter* pane : {Image1, Image2})
        connect(pane, &TImageAdapter::drawingFailed, this, [](const QString& message) { showErrorBox(message); },
                Qt::QueuedConnection);

    bindCommand(Image1, &TImageAdapter::clicked, this, [this]() { Image29Click(); });
}

void TPrincipalForm::buildIcons()
{
    struct IconRow {
        ClickableIcon* TPrincipalForm::*member;
        const char* name;
        const char* picture;
        const char* hint;
        int x;
        int y;
        void (TPrincipalForm::*handler)();
    };
    static const IconRow kIcons[] = {
        {&TPrincipalForm::Image6, "Image6", "effacer", " Effacer ", 4, 64, &TPrincipalForm::Image6Click},
        {&TPrincipalForm::Image12, "Image12", "rafraichir", " Rafraîchir ", 4, 102, &TPrincipalForm::Image12Click},
        {&TPrincipalForm::Image4, "Image4", "couper", " Couper ", 4, 140, &TPrincipalForm::Image4Click},
        {&TPrincipalForm::Image32, "Image32", "copier", " Copier ", 4, 178, &TPrincipalForm::Image32Click},
        {&TPrincipalForm::Image5, "Image5", "coller", " Coller ", 4, 216, &TPrincipalForm::Image5Click},
        {&TPrincipalForm::Image14, "Image14", "imprimer", " Imprimer ", 4, 254, &TPrincipalForm::Image14Click},
        {&TPrincipalForm::Image8, "Image8", "ouvrir", " Ouvrir ", 369, 26, &TPrincipalForm::Image8Click},
        {&TPrincipalForm::Image20, "Image20", "convertir", " Convertir ", 369, 64, &TPrincipalForm::Image20Click},
        {&TPrincipalForm::Image27, "Image27", "enregistrer", " Enregistrer ", 369, 102, &TPrincipalForm::Image27Click},
        {&TPrincipalForm::Image29, "Image29", "informer", " Informer ", 369, 140, &TPrincipalForm::Image29Click},
        {&TPrincipalForm::Image31, "Image31", "multiplier", " Multiplier ", 369, 178, &TPrincipalForm::Image31Click},
        {&TPrincipalForm::Image33, "Image33", "aide", "", 369, 216, &TPrincipalForm::Image33Click},
        {&TPrincipalForm::Image30, "Image30", "propos", "", 369, 254, &TPrincipalForm::Image30Click},
        {&TPrincipalForm::ImageQuitter, "ImageQuitter", "quitter", " Quitter ", 369, 292, &TPrincipalForm::PopupMenu1Popup},
        {&TPrincipalForm::Image21, "Image21", "effacer", " Effacer ", 734, 64, &TPrincipalForm::Image21Click},
        {&TPrincipalForm::Image26, "Image26", "recuperer", " Récupérer ", 734, 102, &TPrincipalForm::Image26Click},
        {&TPrincipalForm::Image22, "Image22", "couper", " Couper ", 734, 140, &TPrincipalForm::Image22Click},
        {&TPrincipalForm::Image23, "Image23", "copier", " Copier ", 734, 178, &TPrincipalForm::Image23Click},
        {&TPrincipalForm::Image24, "Image24", "coller", " Coller ", 734, 216, &TPrincipalForm::Image24Click},
        {&TPrincipalForm::Image25, "Image25", "imprimer", " Imprimer ", 734, 254, &TPrincipalForm::Image25Click},
    };
    for (const IconRow& row : kIcons) {
        auto* icon = new ClickableIcon(QString::fromLatin1(row.name), iconResource(row.picture),
                                        QString::fromUtf8(row.hint), this);
        icon->move(row.x, row.y);
        this->*row.member = icon;
        const auto handler = row.handler;
        bindCommand(icon, &ClickableIcon::clicked, this, [this, handler]() { (this->*handler)(); });
    }
}

void TPrincipalForm::buildBanner()
{
    // Decoration only: the pictures, the credit line and the mail link.
    colouredArea(QStringLiteral("Banner"), kBannerColour, QRect(0, 418, 770, 150), this);

    const QString strip = QStringLiteral(":/pictures/banner-strip.svg");
    (new SvgPicture(QStringLiteral("BannerStripLeft"), strip, this))->setGeometry(16, 452, 177, 33);
    (new SvgPicture(QStringLiteral("BannerStripRight"), strip, this))->setGeometry(577, 452, 177, 33);
    (new SvgPicture(QStringLiteral("BannerTitle"), QStringLiteral(":/pictures/banner-title.svg"), this))
        ->setGeometry(152, 428, 465, 78);
    (new SvgPicture(QStringLiteral("BannerJpgLarge"), QStringLiteral(":/pictures/banner-jpg-large.svg"), this))
        ->setGeometry(65, 448, 80, 80);
    int index = 0;
    for (int y : {452, 489}) {
        for (int x : {609, 649, 689}) {
            auto* icon = new SvgPicture(QStringLiteral("BannerJpg%1").arg(++index),
                                         QStringLiteral(":/pictures/banner-jpg-small.svg"), this);
            icon->setGeometry(x, y, 32, 32);
            icon->setCursor(Qt::PointingHandCursor);
        }
    }

    auto* credit = new QLabel(QStringLiteral("Corvelune : vos images en JPEG, sur papier et en PDF"), this);
    credit->setObjectName(QStringLiteral("LabelCredit"));
    credit->setFont(pixelFont(QStringLiteral("Arial"), 19));
    QPalette creditColours = credit->palette();
    creditColours.setColor(QPalette::WindowText, kCreditColour);
    credit->setPalette(creditColours);
    credit->setAlignment(Qt::AlignCenter);
    credit->setGeometry(129, 512, 513, 25);

    auto* link = new TAsUrlLabel(QStringLiteral("LabelMail"), QStringLiteral("contact@corvelune.example"),
                                 kMailAddress, this);
    link->setAlignment(Qt::AlignCenter);
    link->setGeometry(272, 534, 227, 22);
}

void TPrincipalForm::buildSliderStrip()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(-7, 352, 777, 73);
    Panel1->setFocusPolicy(Qt::ClickFocus);
    QPalette colours = Panel1->palette();
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    colours.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    Panel1->setPalette(colours);
    Panel1->setAutoFillBackground(true);

    auto label = [this](const QString& name, const QString& text, const QRect& bounds, Qt::Alignment alignment) {
        auto* item = new QLabel(text, Panel1);
        item->setObjectName(name);
        item->setGeometry(bounds);
        item->setAlignment(alignment | Qt::AlignTop);
        return item;
    };
    // The titles grow to their text, as the value labels may not.
    label(QStringLiteral("LabelCompressionTitle"), QStringLiteral("Compression"), QRect(30, 8, 60, 13), Qt::AlignLeft)
        ->adjustSize();
    LabelCOMPRESSION = label(QStringLiteral("LabelCOMPRESSION"), QStringLiteral("80 %"), QRect(314, 8, 60, 13),
                             Qt::AlignRight);
    label(QStringLiteral("LabelPrintTitle"), QStringLiteral("Impression"), QRect(404, 8, 71, 13), Qt::AlignLeft)
        ->adjustSize();
    LabelPRINT = label(QStringLiteral("LabelPRINT"), QStringLiteral("6"), QRect(700, 8, 48, 13), Qt::AlignRight);

    TrackBarCOMPRESS = new TExTrackBar(QStringLiteral("TrackBarCOMPRESS"), 0, 100, 80, 10, 10, 10, Panel1);
    TrackBarCOMPRESS->setGeometry(20, 22, 365, 41);
    TrackBarPRINT = new TExTrackBar(QStringLiteral("TrackBarPRINT"), 0, 12, 6, 1, 1, 10, Panel1);
    TrackBarPRINT->setGeometry(394, 22, 365, 41);

    bindCommand(TrackBarCOMPRESS, &TExTrackBar::changed, this, [this]() { TrackBarCOMPRESSChange(); });
    bindCommand(TrackBarPRINT, &TExTrackBar::changed, this, [this]() { TrackBarPRINTChange(); });
    bindCommand(TrackBarCOMPRESS, &TExTrackBar::entered, this, [this]() { TrackBarCOMPRESSEnter(); });
    bindCommand(TrackBarPRINT, &TExTrackBar::entered, this, [this]() { TrackBarPRINTEnter(); });
}

QMessageBox::StandardButton TPrincipalForm::AskConfirmation(const QString& message, QMessageBox::Icon type,
                                                            QMessageBox::StandardButtons buttons, int)
{
    // Centred over the program's main window, which is this one.
    QWidget* mainWindow = windows().PrincipalForm ? static_cast<QWidget*>(windows().PrincipalForm) : this;
    return askConfirmation(mainWindow, message, type, buttons);
}

void TPrincipalForm::setActiveControl(QWidget* control)
{
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

void TPrincipalForm::PopupMenu1Popup()
{
    if (AskConfirmation(kQuitQuestion, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        QCoreApplication::quit();
    setActiveControl(Panel1);
}

void TPrincipalForm::Image12Click()
{
    TrackBarCOMPRESS->setPosition(80);
    LabelCOMPRESSION->setText(QStringLiteral("80 %"));
    TrackBarPRINT->setPosition(6);
    LabelPRINT->setText(QStringLiteral("6"));
    setActiveControl(Panel1);
}

void TPrincipalForm::TrackBarCOMPRESSChange()
{
    LabelCOMPRESSION->setText(QString::number(TrackBarCOMPRESS->position()) + QStringLiteral(" %"));
}

void TPrincipalForm::TrackBarPRINTChange()
{
    LabelPRINT->setText(QString::number(TrackBarPRINT->position()));
}

void TPrincipalForm::TrackBarCOMPRESSEnter()
{
    setActiveControl(Panel1);
}

void TPrincipalForm::TrackBarPRINTEnter()
{
    setActiveControl(Panel1);
}

void TPrincipalForm::Image31Click()
{
    const Picture& source = Image1->Picture();
    if (!source.hasGraphic() || source.graphic()->empty())
        return;
    if (OpenDialogJPG.fileName.isEmpty())
        return;
    TPrincipalFormBis* exportWindow = windows().PrincipalFormBis;
    if (!exportWindow || !exportWindow->Image1)
        return;
    exportWindow->Image1->setPicture(&source);
    exportWindow->exec();
}

void TPrincipalForm::Image28Click() {}

void TPrincipalForm::contextMenuEvent(QContextMenuEvent* event)
{
    // The context menu has no items: only its pop-up event acts.
    event->accept();
    runCommand([this]() { PopupMenu1Popup(); });
}

void TPrincipalForm::closeEvent(QCloseEvent* event)
{
    // No close query: closing by the title bar ends the program at once.
    event->accept();
}

void TPrincipalForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownBefore_)
        return;
    shownBefore_ = true;
    centreOnScreen(this);
}
