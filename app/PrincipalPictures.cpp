// Ouvrir, Convertir, Enregistrer, Récupérer and Effacer.
#include "app/PrincipalForm.h"

#include "app/BusyCursor.h"
#include "app/CommandGuard.h"
#include "imaging/FileNames.h"
#include "app/PictureLoading.h"
#include "imaging/SaveProposal.h"
#include "common/Errors.h"
#include "imaging/Bitmap.h"
#include "imaging/plain/FileReading.h"
#include "widgets/ClickableIcon.h"
#include "imaging/JpegImage.h"
#include "imaging/Rendering.h"
#include "imaging/workers/PixelsNotDecoded.h"
#include "imaging/readers/PictureReaders.h"
#include "imaging/view/ImageAdapter.h"
#include "widgets/ExTrackBar.h"

#include <QDir>

#include <sys/stat.h>

namespace {

const QString kJpegFilter = QStringLiteral(" Images File Interchange Format (*.JPG)|*.jpg");

// Every kind the readers know, so that a PNG or a .jpeg can be found by
// browsing too. Qt matches patterns without regard to case.
QString allPicturesFilter()
{
    QStringList patterns;
    for (const std::string& extension : pictureReaderExtensions())
        patterns << QStringLiteral("*.") + QString::fromStdString(extension);
    return QStringLiteral("Toutes les images|") + patterns.join(QLatin1Char(';'));
}

FileDialogSettings pictureDialogSettings(FileDialogMode mode)
{
    FileDialogSettings settings;
    settings.mode = mode;
    settings.filter = mode == FileDialogMode::Open ? kJpegFilter + QLatin1Char('|') + allPicturesFilter() : kJpegFilter;
    settings.defaultExtension = mode == FileDialogMode::Open ? QStringLiteral(".jpg") : QStringLiteral("*.jpg");
    // The proposed name is the opened file itself: replacing it takes a yes.
    settings.overwritePrompt = mode == FileDialogMode::Save;
    settings.picturePreview = true;
    settings.offset = QPoint(52, 40);
    return settings;
}

} // namespace

FileDialogSettings TPrincipalForm::openDialogJPGSettings()
{
    return pictureDialogSettings(FileDialogMode::Open);
}

FileDialogSettings TPrincipalForm::saveDialog1Settings()
{
    return pictureDialogSettings(FileDialogMode::Save);
}

void TPrincipalForm::Image8Click()
{
    // Another Ouvrir gives up the reading still running.
    giveUpReading();
    if (runFileDialog(this, openDialogJPGSettings(), OpenDialogJPG))
        openPictureFile(OpenDialogJPG.fileName);
    else
        Image12Click();
}

void TPrincipalForm::openPictureFile(const QString& fileName)
{
    const std::string path = pathOf(fileName);
    giveUpReading();
    PictureLoading::Options options;
    // The pane's size in device pixels: the preview's scale just covers it.
    options.previewBox = Image1->size() * Image1->devicePixelRatio();
    options.preview = [this](const QImage& preview) { showPreview(preview); };
    compressAtReading_ = TrackBarCOMPRESS->position();
    printAtReading_ = TrackBarPRINT->position();
    try {
        pictureLoading_->startFile(path, [this, fileName]() { runCommand([this, fileName]() { showOpened(fileName); }); },
                                   options);
    } catch (...) {
        // The name is the current file name even when it cannot be read.
        OpenDialogJPG.fileName = fileName;
        Image1->Picture().clear();
        throw;
    }
}

void TPrincipalForm::showOpened(const QString& fileName)
{
    // The panes keep what they had until the reading is over.
    OpenDialogJPG.fileName = fileName;
    previewShown_ = false;
    shownBeforePreview_.clear();
    Picture& pane = Image1->Picture();
    pane.clear();
    try {
        pane.setGraphic(pictureLoading_->take());
    } catch (const PixelsNotDecoded&) {
        // A JPEG file whose header read but whose pixels do not decode
        // leaves the pane empty without a word.
    }
    // Busy until the pane shows the picture: its first drawing shrinks it.
    Image1->repaint();
    // The sliders come back to their defaults, unless they were moved while
    // the picture was read; a reading started from the focused icon leaves
    // the focus on it.
    QWidget* focused = focusWidget();
    if (TrackBarCOMPRESS->position() == compressAtReading_ && TrackBarPRINT->position() == printAtReading_)
        Image12Click();
    else
        setActiveControl(Panel1);
    if (focused == Image8)
        setActiveControl(Image8);
}

void TPrincipalForm::showPreview(const QImage& preview)
{
    if (!previewShown_)
        shownBeforePreview_.assign(&Image1->Picture());
    previewShown_ = true;
    Image1->Picture().setGraphic(std::make_unique<Bitmap>(preview));
    Image1->repaint();
}

void TPrincipalForm::awaitWholePicture()
{
    if (previewShown_)
        pictureLoading_->wait();
}

void TPrincipalForm::giveUpReading()
{
    pictureLoading_->cancel();
    if (!previewShown_)
        return;
    previewShown_ = false;
    Image1->Picture().assign(&shownBeforePreview_);
    shownBeforePreview_.clear();
}

void TPrincipalForm::cancelReading()
{
    giveUpReading();
}

void TPrincipalForm::openHandedFile(const QString& fileName)
{
    // Made absolute as text: the name may hold bytes that are not UTF-8.
    const QString absolute = QDir::isAbsolutePath(fileName) ? QDir::cleanPath(fileName)
                                                             : QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + fileName);
    struct stat seen;
    if (::stat(pathOf(absolute).c_str(), &seen) == 0 && S_ISREG(seen.st_mode)) {
        openPictureFile(absolute);
        return;
    }
    // A folder, or nothing at all, fails as a file that cannot be opened.
    giveUpReading();
    OpenDialogJPG.fileName = absolute;
    Image1->Picture().clear();
    RegularFile::open(pathOf(absolute));
}

void TPrincipalForm::Image20Click()
{
    awaitWholePicture();
    if (!Image1->Picture().hasGraphic())
        return;
    BusyCursor busy;
    const TJPEGImage jpeg = jpegOnWhite(Image1->Picture(), TrackBarCOMPRESS->position());
    Image2->Picture().assignGraphic(&jpeg);
    Image2->repaint();
}

void TPrincipalForm::Image27Click()
{
    awaitWholePicture();
    if (!Image1->Picture().hasGraphic())
        return;
    SaveDialog1.initialDir = proposedFolder(OpenDialogJPG.fileName);
    SaveDialog1.fileName = proposedName(OpenDialogJPG.fileName, QStringLiteral(".jpg"));
    if (!runFileDialog(this, saveDialog1Settings(), SaveDialog1))
        return;

    BusyCursor busy;
    TJPEGImage jpeg = jpegOnWhite(Image1->Picture(), TrackBarCOMPRESS->position());
    Image2->Picture().assignGraphic(&jpeg);
    Image2->repaint();
    // Encodes into the coded data that the result pane shares.
    jpeg.saveToFile(pathOf(SaveDialog1.fileName));
}

void TPrincipalForm::Image26Click()
{
    awaitWholePicture();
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
