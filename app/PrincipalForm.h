#pragma once

#include "app/FileDialogs.h"
#include "imaging/Picture.h"

#include <QMessageBox>
#include <QWidget>

class QLabel;
class ClickableIcon;
class TExTrackBar;
class TImageAdapter;
class THHComp;
class PictureLoading;

// The main window: two picture panes, three columns of command icons, the
// slider strip and the bottom banner. Handlers are named after component and
// event; their bodies live in the files of their commands.
class TPrincipalForm : public QWidget {
    Q_OBJECT
public:
    explicit TPrincipalForm(QWidget* parent = nullptr);
    ~TPrincipalForm() override;

    // Picture panes.
    TImageAdapter* Image1 = nullptr;  // source
    TImageAdapter* Image2 = nullptr;  // result

    // Command icons (left column, middle column, right column).
    ClickableIcon* Image6 = nullptr;   // Effacer (source)
    ClickableIcon* Image12 = nullptr;  // Rafraîchir
    ClickableIcon* Image4 = nullptr;   // Couper (source)
    ClickableIcon* Image32 = nullptr;  // Copier (source)
    ClickableIcon* Image5 = nullptr;   // Coller (source)
    ClickableIcon* Image14 = nullptr;  // Imprimer (source)
    ClickableIcon* Image8 = nullptr;   // Ouvrir
    ClickableIcon* Image20 = nullptr;  // Convertir
    ClickableIcon* Image27 = nullptr;  // Enregistrer
    ClickableIcon* Image29 = nullptr;  // Informer
    ClickableIcon* Image31 = nullptr;  // Multiplier
    ClickableIcon* Image33 = nullptr;  // help
    ClickableIcon* Image30 = nullptr;  // about
    ClickableIcon* ImageQuitter = nullptr;  // Quitter
    ClickableIcon* Image21 = nullptr;  // Effacer (result)
    ClickableIcon* Image26 = nullptr;  // Récupérer
    ClickableIcon* Image22 = nullptr;  // Couper (result)
    ClickableIcon* Image23 = nullptr;  // Copier (result)
    ClickableIcon* Image24 = nullptr;  // Coller (result)
    ClickableIcon* Image25 = nullptr;  // Imprimer (result)

    // Slider strip.
    QWidget* Panel1 = nullptr;
    QLabel* LabelCOMPRESSION = nullptr;
    QLabel* LabelPRINT = nullptr;
    TExTrackBar* TrackBarCOMPRESS = nullptr;
    TExTrackBar* TrackBarPRINT = nullptr;

    // The file dialogs' state: the current file name is OpenDialogJPG.fileName,
    // the save file name SaveDialog1.fileName.
    FileDialogState OpenDialogJPG;
    FileDialogState SaveDialog1;
    static FileDialogSettings openDialogJPGSettings();
    static FileDialogSettings saveDialog1Settings();

    THHComp* HHComp1 = nullptr;

    // The window's yes/no prompt, centred over the main window.
    QMessageBox::StandardButton AskConfirmation(const QString& message, QMessageBox::Icon type,
                                                QMessageBox::StandardButtons buttons, int helpContext = 0);
    // Parks the keyboard focus on a control.
    void setActiveControl(QWidget* control);

    // Main window (layout, sliders, quit, reset, Multiplier).
    void PopupMenu1Popup();
    void Image12Click();
    void TrackBarCOMPRESSChange();
    void TrackBarPRINTChange();
    void TrackBarCOMPRESSEnter();
    void TrackBarPRINTEnter();
    void Image31Click();
    void Image28Click();

    // Pictures: open, convert, save, recover, clear.
    void Image8Click();
    // Ouvrir from its reading step on, shared by the dialog, the command line
    // and a drop: the name becomes the current file name, the source pane is
    // emptied and gets the file's picture (a JPEG as a raster of its pixels),
    // then the sliders are reset. A file that cannot be read raises its error
    // before the reset.
    void openPictureFile(const QString& fileName);
    // A file handed from outside (command line, drop), named absolute or
    // relative to the working folder: a name that is no file fails with
    // "Impossible d'ouvrir le fichier %s".
    void openHandedFile(const QString& fileName);
    // Échap: the reading running (Ouvrir, a handed file, Coller of another
    // program's picture) is given up, its worker killed; the panes keep what
    // they had.
    void cancelReading();
    PictureLoading* pictureLoading() const { return pictureLoading_; }
    void Image20Click();
    void Image27Click();
    void Image26Click();
    void Image6Click();
    void Image21Click();

    // Clipboard.
    void Image32Click();
    void Image4Click();
    void Image5Click();
    void Image23Click();
    void Image22Click();
    void Image24Click();

    // Printing.
    void Image14Click();
    void Image25Click();

    // Information, about, help.
    void Image29Click();
    void Image30Click();
    void Image33Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showOpened(const QString& fileName);
    // A JPEG file's reduced picture, shown in the source pane until the whole
    // one comes; what the pane had is kept aside meanwhile.
    void showPreview(const QImage& preview);
    // Commands that need the whole picture of the source pane wait for it.
    void awaitWholePicture();
    // Gives up the reading running; a preview shown makes way for what the pane had.
    void giveUpReading();
    Picture shownBeforePreview_;
    bool previewShown_ = false;
    void showPasted(TImageAdapter* pane);
    void pasteInto(TImageAdapter* pane);
    PictureLoading* pictureLoading_ = nullptr;
    // The sliders' positions when the current reading started.
    int compressAtReading_ = 0;
    int printAtReading_ = 0;

    void buildPanes();
    void buildIcons();
    void buildBanner();
    void buildSliderStrip();
    void buildShortcuts();
    void nameForAssistiveTechnologies();
};
