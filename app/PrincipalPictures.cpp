// Ouvrir, Convertir, Enregistrer, Récupérer and Effacer.
#include "app/PrincipalForm.h"

#include "app/SaveProposal.h"
#include "common/Errors.h"
#include "imaging/Bitmap.h"
#include "imaging/ImageAdapter.h"
#include "imaging/JpegImage.h"
#include "imaging/Rendering.h"
#include "widgets/ExTrackBar.h"

#include <QApplication>

namespace {

class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

TFileDialogSettings pictureDialogSettings(TFileDialogMode mode)
{
    TFileDialogSettings settings;
    settings.mode = mode;
    settings.filter = QStringLiteral(" Images File Interchange Format (*.JPG)|*.jpg");
    settings.defaultExtension = mode == TFileDialogMode::Open ? QStringLiteral(".jpg") : QStringLiteral("*.jpg");
    // The proposed name is the opened file itself: replacing it takes a yes.
    settings.overwritePrompt = mode == TFileDialogMode::Save;
    settings.picturePreview = true;
    settings.offset = QPoint(52, 40);
    return settings;
}

// After Ouvrir a JPEG file becomes a plain raster of its decoded pixels. A
// file whose header read but whose pixels do not decode leaves the pane empty
// without a word.
void decodeIntoRaster(TPicture& pane)
{
    if (!pane.hasGraphic() || pane.graphic()->kind() != TGraphicKind::Jpeg)
        return;
    try {
        TJPEGImage temporary;
        temporary.assign(static_cast<const TJPEGImage&>(*pane.graphic()));
        pane.setGraphic(std::make_unique<TBitmap>());
        pane.setGraphic(TBitmap::fromGraphic(temporary));
    } catch (const EInvalidGraphic&) {
        pane.clear();
    } catch (...) {
        pane.clear();
        throw;
    }
}

// The source rendered on white as a JPEG picture carrying the slider's quality.
void makeJpegOfSource(const TPicture& source, int quality, TJPEGImage& jpeg)
{
    jpeg.assignRaster(renderOnWhite(source));
    jpeg.setCompressionQuality(quality);
    jpeg.setGrayscale(false);
}

} // namespace

void TPrincipalForm::Image8Click()
{
    if (runFileDialog(this, pictureDialogSettings(TFileDialogMode::Open), OpenDialogJPG)) {
        TPicture& pane = Image1->Picture();
        pane.clear();
        TBusyCursor busy;
        pane.loadFromFile(OpenDialogJPG.fileName.toStdString());
        decodeIntoRaster(pane);
    }
    Image12Click();
}

void TPrincipalForm::Image20Click()
{
    if (!Image1->Picture().hasGraphic())
        return;
    TBusyCursor busy;
    TJPEGImage jpeg;
    makeJpegOfSource(Image1->Picture(), TrackBarCOMPRESS->position(), jpeg);
    Image2->Picture().assignGraphic(&jpeg);
}

void TPrincipalForm::Image27Click()
{
    if (!Image1->Picture().hasGraphic())
        return;
    SaveDialog1.initialDir = proposedSaveFolder(OpenDialogJPG.fileName);
    SaveDialog1.fileName = proposedSaveName(OpenDialogJPG.fileName);
    if (!runFileDialog(this, pictureDialogSettings(TFileDialogMode::Save), SaveDialog1))
        return;

    TBusyCursor busy;
    TJPEGImage jpeg;
    makeJpegOfSource(Image1->Picture(), TrackBarCOMPRESS->position(), jpeg);
    Image2->Picture().assignGraphic(&jpeg);
    // Encodes into the coded data that the result pane shares.
    jpeg.saveToFile(SaveDialog1.fileName.toStdString());
}

void TPrincipalForm::Image26Click()
{
    if (!Image2->Picture().hasGraphic())
        Image2->Picture().assign(&Image1->Picture());
}

void TPrincipalForm::Image6Click()
{
    Image1->Picture().clear();
}

void TPrincipalForm::Image21Click()
{
    Image2->Picture().clear();
}
