/*
 * Builds the main window and handles quitting, the slider texts and reset, and the passing of the
 * source picture to the export window. The constructor makes the panes, icons, banner and sliders
 * before the steps that give them keys and names, then adds the picture reader, the Escape key and
 * file drops. The icon table ties icons to their handlers, some of which live in other files.
 * Handlers share the source pane, the current file name and the slider labels, and several end by
 * parking the focus on Panel1.
 */
#include "app/PrincipalForm.h"

#include "app/CommandGuard.h"
#include "app/CommandIcons.h"
#include "app/Confirmation.h"
#include "app/FixedWindow.h"
#include "app/HelpComponent.h"
#include "app/PictureLoading.h"
#include "app/PrincipalFormBis.h"
#include "app/SliderStrip.h"
#include "app/WindowSet.h"
#include "imaging/view/ImageAdapter.h"
#include "widgets/AsUrlLabel.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"
#include "widgets/SvgPicture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShortcut>
#include <QLabel>

namespace {

const QColor kBannerColour(0x4D, 0x4D, 0x39);
const QColor kCreditColour(0xFF, 0xFF, 0xE8);
const QString kQuitQuestion = QStringLiteral("Voulez-vous vraiment quitter le programme ?           ");
const QString kMailAddress = QStringLiteral("mailto:contact@corvelune.example");

// A label fills no background of its own by default, so the colour shows only because auto-fill is
// switched on for the palette's Window role.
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
    setUpFixedWindow(this, {.name = QStringLiteral("PrincipalForm"),
                            .caption = QStringLiteral("CORVELUNE (Version 1.2)"), .clientSize = QSize(770, 568),
                            .background = QColor(0x66, 0x5E, 0x55), .systemMenu = true,
                            .rightClick = [this]() { PopupMenu1Popup(); }});

    // The order matters: buildShortcuts() takes the sliders from both track bars and finds
    // LabelMail by its object name, and nameForAssistiveTechnologies() writes to the panes and
    // icons, so all of these have to exist first.
    buildPanes();
    buildIcons();
    buildBanner();
    buildSliderStrip();
    buildShortcuts();
    nameForAssistiveTechnologies();

    HHComp1 = new THHComp(this);
    pictureLoading_ = new PictureLoading(this);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Window context lets Escape give up a reading whichever control of the window has the focus.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &TPrincipalForm::cancelReading);
    setAcceptDrops(true);
    // Ouvrir first: what a person starting the program from the keyboard wants.
    setActiveControl(Image8);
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
    // The connection is queued, so the error box opens from the event loop once the emitting code
    // has returned, not in the midst of it.
    for (TImageAdapter* pane : {Image1, Image2})
        connect(pane, &TImageAdapter::drawingFailed, this, [](const QString& message) { showErrorBox(message); },
                Qt::QueuedConnection);

    bindCommand(Image1, &TImageAdapter::clicked, this, [this]() { Image29Click(); });
}

void TPrincipalForm::buildIcons()
{
    using F = TPrincipalForm;
    // A row gives the member for the icon, its object name, picture, hint, position and click
    // handler. The columns stand at x 4, 369 and 734 with rows 38 pixels apart, so the middle
    // column's eighth icon is at 26 + 7 * 38 = 292. The two icons with an empty hint get their
    // names from nameForAssistiveTechnologies().
    static const CommandIcon<TPrincipalForm> kIcons[] = {
        {&F::Image6, "Image6", "effacer", " Effacer ", {4, 64}, &F::Image6Click},
        {&F::Image12, "Image12", "rafraichir", " Rafraîchir ", {4, 102}, &F::Image12Click},
        {&F::Image4, "Image4", "couper", " Couper ", {4, 140}, &F::Image4Click},
        {&F::Image32, "Image32", "copier", " Copier ", {4, 178}, &F::Image32Click},
        {&F::Image5, "Image5", "coller", " Coller ", {4, 216}, &F::Image5Click},
        {&F::Image14, "Image14", "imprimer", " Imprimer ", {4, 254}, &F::Image14Click},
        {&F::Image8, "Image8", "ouvrir", " Ouvrir ", {369, 26}, &F::Image8Click},
        {&F::Image20, "Image20", "convertir", " Convertir ", {369, 64}, &F::Image20Click},
        {&F::Image27, "Image27", "enregistrer", " Enregistrer ", {369, 102}, &F::Image27Click},
        {&F::Image29, "Image29", "informer", " Informer ", {369, 140}, &F::Image29Click},
        {&F::Image31, "Image31", "multiplier", " Multiplier ", {369, 178}, &F::Image31Click},
        {&F::Image33, "Image33", "aide", "", {369, 216}, &F::Image33Click},
        {&F::Image30, "Image30", "propos", "", {369, 254}, &F::Image30Click},
        {&F::ImageQuitter, "ImageQuitter", "quitter", " Quitter ", {369, 292}, &F::PopupMenu1Popup},
        {&F::Image21, "Image21", "effacer", " Effacer ", {734, 64}, &F::Image21Click},
        {&F::Image26, "Image26", "recuperer", " Récupérer ", {734, 102}, &F::Image26Click},
        {&F::Image22, "Image22", "couper", " Couper ", {734, 140}, &F::Image22Click},
        {&F::Image23, "Image23", "copier", " Copier ", {734, 178}, &F::Image23Click},
        {&F::Image24, "Image24", "coller", " Coller ", {734, 216}, &F::Image24Click},
        {&F::Image25, "Image25", "imprimer", " Imprimer ", {734, 254}, &F::Image25Click},
    };
    buildCommandIcons(this, kIcons);
}

// The coloured area is made first because later siblings stack above it; made last, it would cover
// the pictures, credit and link. It ends at 418 + 150 = 568, the window's client height.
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
    // Numbered row by row: BannerJpg1 to 3 at y 452, 4 to 6 at y 489.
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
    // The :: picks the free function, which this method's own name would hide. The texts 80 % and
    // 6 match the 80 and 6 given to the track bars, and Image12Click() repeats them, so they have
    // to change together.
    LabelCOMPRESSION = ::buildSliderStrip(this, {
        QRect(-7, 352, 777, 73), QApplication::palette().color(QPalette::WindowText),
        {"LabelCompressionTitle", "Compression", QRect(30, 8, 60, 13), Qt::AlignLeft, true},
        {"LabelCOMPRESSION", "80 %", QRect(314, 8, 60, 13), Qt::AlignRight},
        {"LabelPrintTitle", "Impression", QRect(404, 8, 71, 13), Qt::AlignLeft, true},
        {"LabelPRINT", "6", QRect(700, 8, 48, 13), Qt::AlignRight},
        {"TrackBarCOMPRESS", 100, 80, 10, 10, QRect(20, 22, 365, 41)},
        {"TrackBarPRINT", 12, 6, 1, 1, QRect(394, 22, 365, 41), 1},
    }).compressionValue;
}

QMessageBox::StandardButton TPrincipalForm::AskConfirmation(const QString& message, QMessageBox::Icon type,
                                                            QMessageBox::StandardButtons buttons, int)
{
    return askConfirmation(this, message, type, buttons);
}

// A null control leaves the focus where it is.
void TPrincipalForm::setActiveControl(QWidget* control)
{
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

// Reached from the right click and from the Quitter icon. quit() only asks the event loop to end
// and then returns, so the focus is parked on Panel1 after either answer.
void TPrincipalForm::PopupMenu1Popup()
{
    if (AskConfirmation(kQuitQuestion, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        QCoreApplication::quit();
    setActiveControl(Panel1);
}

// Resets the sliders and leaves the pictures alone. The labels are written directly, so they are
// right whether or not setPosition() leads to a change handler.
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
    LabelCOMPRESSION->setText(qualityText(TrackBarCOMPRESS->position()));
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
    // Comes first because the source pane may hold only a reduced preview while a reading runs.
    awaitWholePicture();
    const Picture& source = Image1->Picture();
    if (!source.hasGraphic() || source.graphic()->empty())
        return;
    // A source picture without a current file name, such as one pasted before a file was opened,
    // stops here.
    if (OpenDialogJPG.fileName.isEmpty())
        return;
    TPrincipalFormBis* exportWindow = windows().PrincipalFormBis;
    exportWindow->Image1->setPicture(&source);
    exportWindow->setCurrentFileName(OpenDialogJPG.fileName);
    // exec() returns only once the export window is closed, so the picture and name have to be set
    // before it.
    exportWindow->exec();
}

void TPrincipalForm::Image28Click() {}

// Quitter and the right click go through PopupMenu1Popup() instead, which asks first.
void TPrincipalForm::closeEvent(QCloseEvent* event)
{
    // No close query: closing by the title bar ends the program at once.
    event->accept();
}
