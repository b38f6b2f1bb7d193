/*
 * Turns the picture in the source pane into a JPEG in the result pane, then lays copies of that
 * result on a one-page PDF. Saving reads the result pane alone, so a conversion has to come before
 * an export. The compression slider acts at conversion, the print slider at saving. Showing the
 * window puts both sliders back to their defaults, and hiding it empties the result pane.
 */
#include "app/PrincipalFormBis.h"

#include "app/BusyCursor.h"
#include "app/CommandIcons.h"
#include "app/CommandShortcuts.h"
#include "app/FixedWindow.h"
#include "app/KeyboardOrder.h"
#include "imaging/SaveProposal.h"
#include "app/SliderStrip.h"
#include "imaging/FileNames.h"
#include "imaging/Rendering.h"
#include "imaging/view/ImageAdapter.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"

#include <QLabel>
#include <QSlider>
#include <QHideEvent>

// Holds the fixed part of the dialog only; the folder and the name go into SaveDialogPDF just
// before each run.
FileDialogSettings TPrincipalFormBis::saveDialogPDFSettings()
{
    FileDialogSettings settings;
    settings.mode = FileDialogMode::Save;
    settings.title = QStringLiteral(" Exporter les images en PDF");
    settings.filter = QStringLiteral(" Fichiers Acrobat Format (*.PDF)|*.pdf");
    settings.defaultExtension = QStringLiteral("*.pdf");
    settings.overwritePrompt = true;
    settings.picturePreview = false;
    settings.offset = QPoint(91, 40);
    return settings;
}

TPrincipalFormBis::TPrincipalFormBis(QWidget* parent) : QDialog(parent)
{
    setUpFixedWindow(this, {.name = QStringLiteral("PrincipalFormBis"), .caption = QStringLiteral("PrincipalFormBis"),
                            .clientSize = QSize(684, 452), .background = QColor(0x4D, 0x4D, 0x39), .systemMenu = true,
                            .rightClick = [this]() { PopupMenu1Popup(); }});

    // Panes, icons and sliders have to be built before the key bindings and the keyboard order
    // below, which take their pointers: until then these are null.
    buildPanes();
    using F = TPrincipalFormBis;
    // The rows hold member pointers rather than objects, so one static table serves any instance.
    // The icons stand in the gap between the panes (x 316 to 367), 38 pixels apart: 130, 168, 206.
    static const CommandIcon<TPrincipalFormBis> kIcons[] = {
        {&F::Image20, "Image20", "convertir", " Convertir ", {326, 130}, &F::Image20Click},
        {&F::Image18, "Image18", "enregistrer", " Enregistrer ", {326, 168}, &F::Image18Click},
        {&F::Image8, "Image8", "effacer", " Effacer ", {326, 206}, &F::Image8Click},
    };
    buildCommandIcons(this, kIcons);
    buildSliderStrip();

    // Esc closes the window as a dialog does, which its right click does too.
    bindCommandKeys(this, Image2);
    setKeyboardOrder(this, {Image1, Image20, Image18, Image8, Image2, TrackBarCOMPRESS->slider(),
                            TrackBarPRINT->slider()});
    // The caption stays the window's instance name; the description says what it is.
    setAccessibleDescription(QStringLiteral("Exportation en PDF"));
}

TPrincipalFormBis::~TPrincipalFormBis() = default;

void TPrincipalFormBis::buildPanes()
{
    Image1 = new TImageAdapter(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 308, 351);
    Image1->setCenter(true);
    Image1->setProportional(true);

    // The pane is level with the source pane: its middle is at 30 + 154 = 184, the other's at
    // about 8 + 175 = 183.
    Image2 = new TImageAdapter(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(367, 30, 308, 308);
    Image2->setCenter(true);
    Image2->setProportional(true);
    Image2->setStretch(true);

    Image1->setAccessibleName(QStringLiteral("Image source"));
    Image2->setAccessibleName(QStringLiteral("Image résultat"));
}

void TPrincipalFormBis::buildSliderStrip()
{
    // The leading :: selects the free function. Without it the name would resolve to this member,
    // which takes no arguments.
    const SliderStrip strip = ::buildSliderStrip(this, {
        QRect(0, 368, 684, 73), Qt::black,
        {"Label3", "Compression", QRect(26, 8, 60, 13), Qt::AlignLeft, true},
        {"LabelCOMPRESS", "80 %", QRect(240, 8, 77, 13), Qt::AlignRight},
        {"LabelSCALER", "Impression", QRect(366, 8, 159, 13), Qt::AlignLeft},
        {"LabelPRINT", "6", QRect(534, 8, 123, 13), Qt::AlignRight},
        {"TrackBarCOMPRESS", 100, 80, 5, 10, QRect(16, 22, 313, 41)},
        {"TrackBarPRINT", 12, 6, 10, 1, QRect(356, 22, 313, 41), 1},
    });
    Label3 = strip.compressionTitle;
    LabelCOMPRESS = strip.compressionValue;
    LabelSCALER = strip.printTitle;
}

void TPrincipalFormBis::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TPrincipalFormBis::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance when the window is minimised;
    // the result must survive that, so only a hide made by the program clears it.
    if (!event->spontaneous())
        FormClose();
}

// The labels are written here as well as the positions, so they are right whether or not setting a
// position runs the change handlers.
void TPrincipalFormBis::FormActivate()
{
    TrackBarCOMPRESS->setPosition(80);
    LabelCOMPRESS->setText(QStringLiteral("80 %"));
    TrackBarPRINT->setPosition(6);
    LabelPRINT->setText(QStringLiteral("6"));
    Panel1->setFocus(Qt::OtherFocusReason);
}

// Drops the result only; the source pane keeps its picture for the next showing.
void TPrincipalFormBis::FormClose()
{
    Image2->setPicture(nullptr);
}

// Closing hides the dialog, so hideEvent() runs FormClose() and the result pane is emptied on this
// path too.
void TPrincipalFormBis::PopupMenu1Popup()
{
    close();
}

void TPrincipalFormBis::TrackBarCOMPRESSEnter()
{
    Panel1->setFocus(Qt::OtherFocusReason);
}

void TPrincipalFormBis::TrackBarPRINTEnter()
{
    Panel1->setFocus(Qt::OtherFocusReason);
}

void TPrincipalFormBis::TrackBarCOMPRESSChange()
{
    // Uses the same function as the slider's accessible text, so both read alike: position 80
    // gives "80 %".
    LabelCOMPRESS->setText(qualityText(TrackBarCOMPRESS->position()));
}

void TPrincipalFormBis::TrackBarPRINTChange()
{
    LabelPRINT->setText(QString::number(TrackBarPRINT->position()));
}

// Convertir: a JPEG picture of the rendered source, carrying this window's
// quality; nothing is encoded until an export asks for the bytes.
void TPrincipalFormBis::Image20Click()
{
    const Picture& source = Image1->Picture();
    if (!source.hasGraphic())
        return;
    BusyCursor busy;
    // The quality is read at this moment. Moving the slider later changes its label but not the
    // result, until the next conversion.
    const TJPEGImage jpeg = jpegOnWhite(source, TrackBarCOMPRESS->position());
    Image2->Picture().assignGraphic(&jpeg);
    // Busy until the pane shows the picture: its first drawing shrinks it.
    Image2->repaint();
}

void TPrincipalFormBis::Image8Click()
{
    Image2->setPicture(nullptr);
}

// Enregistrer: N copies of the result picture on one PDF page. The slots are
// filled whether or not the dialog is confirmed.
void TPrincipalFormBis::Image18Click()
{
    if (!Image2->Picture().hasGraphic())
        return;
    // Both proposals are worked out again on each export, so a folder or name chosen last time is
    // not carried over.
    SaveDialogPDF.initialDir = proposedFolder(currentFileName_);
    SaveDialogPDF.fileName = proposedName(currentFileName_, QStringLiteral(".pdf"));
    // The slider's position is the number of copies: at 6, slots 1 to 6 are filled and 7 to 12
    // emptied, which also removes what an earlier, larger export left.
    exportPage.fillSlots(Image2->Picture(), TrackBarPRINT->position());
    if (!runFileDialog(this, saveDialogPDFSettings(), SaveDialogPDF))
        return;

    // Set only after the dialog, which would otherwise be used under the busy cursor.
    BusyCursor busy;
    exportPage.write(pathOf(SaveDialogPDF.fileName));
}
