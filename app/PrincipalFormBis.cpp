#include "app/PrincipalFormBis.h"

#include "app/CommandGuard.h"
#include "app/PrincipalForm.h"
#include "app/WindowPlacement.h"
#include "app/WindowSet.h"
#include "imaging/view/ImageAdapter.h"
#include "imaging/JpegImage.h"
#include "imaging/Rendering.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>

namespace {

const QColor kBackground(0x4D, 0x4D, 0x39);

QFont windowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

// The busy cursor while a long command runs.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

QString exportFolder(const QString& pictureFile)
{
    const qsizetype slash = pictureFile.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : pictureFile.left(slash);
}

QString exportPdfName(const QString& pictureFile)
{
    const QString name = pictureFile.mid(pictureFile.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + QStringLiteral(".pdf");
}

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
    setObjectName(QStringLiteral("PrincipalFormBis"));
    // A dialog border: fixed size, close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(684, 452);
    setWindowTitle(QStringLiteral("PrincipalFormBis"));
    setFont(windowFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    setPalette(colours);
    setAutoFillBackground(true);

    buildPanes();
    buildIcons();
    buildSliderStrip();

    // A right click on any part of the window closes it.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

TPrincipalFormBis::~TPrincipalFormBis() = default;

void TPrincipalFormBis::buildPanes()
{
    Image1 = new TImageAdapter(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 308, 351);
    Image1->setCenter(true);
    Image1->setProportional(true);

    Image2 = new TImageAdapter(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(367, 30, 308, 308);
    Image2->setCenter(true);
    Image2->setProportional(true);
    Image2->setStretch(true);
}

void TPrincipalFormBis::buildIcons()
{
    struct IconRow {
        ClickableIcon* TPrincipalFormBis::*member;
        const char* name;
        const char* picture;
        const char* hint;
        int y;
        void (TPrincipalFormBis::*handler)();
    };
    static const IconRow kIcons[] = {
        {&TPrincipalFormBis::Image20, "Image20", "convertir", " Convertir ", 130, &TPrincipalFormBis::Image20Click},
        {&TPrincipalFormBis::Image18, "Image18", "enregistrer", " Enregistrer ", 168, &TPrincipalFormBis::Image18Click},
        {&TPrincipalFormBis::Image8, "Image8", "effacer", " Effacer ", 206, &TPrincipalFormBis::Image8Click},
    };
    for (const IconRow& row : kIcons) {
        auto* icon = new ClickableIcon(QString::fromLatin1(row.name),
                                        QStringLiteral(":/icons/%1.svg").arg(QLatin1String(row.picture)),
                                        QString::fromLatin1(row.hint), this);
        icon->setGeometry(326, row.y, 32, 32);
        this->*row.member = icon;
        const auto handler = row.handler;
        bindCommand(icon, &ClickableIcon::clicked, this, [this, handler]() { (this->*handler)(); });
    }
}

void TPrincipalFormBis::buildSliderStrip()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 368, 684, 73);
    Panel1->setFocusPolicy(Qt::ClickFocus);
    QPalette colours = Panel1->palette();
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    colours.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(colours);
    Panel1->setAutoFillBackground(true);

    auto label = [this](const QString& name, const QString& text, const QRect& bounds, Qt::Alignment alignment) {
        auto* item = new QLabel(text, Panel1);
        item->setObjectName(name);
        item->setGeometry(bounds);
        item->setAlignment(alignment | Qt::AlignTop);
        return item;
    };
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Compression"), QRect(26, 8, 60, 13), Qt::AlignLeft);
    Label3->adjustSize();
    LabelCOMPRESS = label(QStringLiteral("LabelCOMPRESS"), QStringLiteral("80 %"), QRect(240, 8, 77, 13), Qt::AlignRight);
    LabelSCALER = label(QStringLiteral("LabelSCALER"), QStringLiteral("Impression"), QRect(366, 8, 159, 13), Qt::AlignLeft);
    LabelPRINT = label(QStringLiteral("LabelPRINT"), QStringLiteral("6"), QRect(534, 8, 123, 13), Qt::AlignRight);

    TrackBarCOMPRESS = new TExTrackBar(QStringLiteral("TrackBarCOMPRESS"), 0, 100, 80, 5, 10, 10, Panel1);
    TrackBarCOMPRESS->setGeometry(16, 22, 313, 41);
    TrackBarPRINT = new TExTrackBar(QStringLiteral("TrackBarPRINT"), 0, 12, 6, 10, 1, 10, Panel1);
    TrackBarPRINT->setGeometry(356, 22, 313, 41);

    bindCommand(TrackBarCOMPRESS, &TExTrackBar::changed, this, [this]() { TrackBarCOMPRESSChange(); });
    bindCommand(TrackBarPRINT, &TExTrackBar::changed, this, [this]() { TrackBarPRINTChange(); });
    bindCommand(TrackBarCOMPRESS, &TExTrackBar::entered, this, [this]() { TrackBarCOMPRESSEnter(); });
    bindCommand(TrackBarPRINT, &TExTrackBar::entered, this, [this]() { TrackBarPRINTEnter(); });
}

void TPrincipalFormBis::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!placed_) {
        placed_ = true;
        centreOnScreen(this);
    }
    FormActivate();
}

void TPrincipalFormBis::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

void TPrincipalFormBis::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    runCommand([this]() { PopupMenu1Popup(); });
}

bool TPrincipalFormBis::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        event->accept();
        runCommand([this]() { PopupMenu1Popup(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPrincipalFormBis::FormActivate()
{
    TrackBarCOMPRESS->setPosition(80);
    LabelCOMPRESS->setText(QStringLiteral("80 %"));
    TrackBarPRINT->setPosition(6);
    LabelPRINT->setText(QStringLiteral("6"));
    Panel1->setFocus(Qt::OtherFocusReason);
}

void TPrincipalFormBis::FormClose()
{
    Image2->setPicture(nullptr);
}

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
    LabelCOMPRESS->setText(QString::number(TrackBarCOMPRESS->position()) + QStringLiteral(" %"));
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
    TJPEGImage jpeg;
    jpeg.assignRaster(renderOnWhite(source));
    jpeg.setCompressionQuality(TrackBarCOMPRESS->position());
    jpeg.setGrayscale(false);
    Image2->Picture().assignGraphic(&jpeg);
}

void TPrincipalFormBis::Image8Click()
{
    Image2->setPicture(nullptr);
}

void TPrincipalFormBis::fillSlots(int count)
{
    exportPage.fillSlots(Image2->Picture().graphic(), count);
}

// Enregistrer: N copies of the result picture on one PDF page.
void TPrincipalFormBis::Image18Click()
{
    if (!Image2->Picture().hasGraphic())
        return;
    const TPrincipalForm* principal = windows().PrincipalForm;
    const QString current = principal ? principal->OpenDialogJPG.fileName : QString();
    SaveDialogPDF.initialDir = exportFolder(current);
    SaveDialogPDF.fileName = exportPdfName(current);
    fillSlots(TrackBarPRINT->position());
    if (!runFileDialog(this, saveDialogPDFSettings(), SaveDialogPDF))
        return;

    BusyCursor busy;
    exportPage.exportTo(SaveDialogPDF.fileName.toStdString());
}
