#pragma once

#include "app/FileDialogs.h"
#include "pdf/report/ExportPage.h"

#include <QDialog>

class QLabel;
class ClickableIcon;
class TExTrackBar;
class TImageAdapter;

// The proposed PDF name for a picture file: its last path component with the
// last extension replaced by ".pdf" (a name without one gets ".pdf").
QString exportPdfName(const QString& pictureFile);
// The folder part of a path, without a trailing separator except for the root.
QString exportFolder(const QString& pictureFile);

// The PDF export window: its own copy of the source picture, its own
// Convertir, and the export of 0 to 12 copies of the result picture onto a
// one-page PDF through a hidden report page.
class TPrincipalFormBis : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSlotCount = ExportPage::kSlotCount;

    explicit TPrincipalFormBis(QWidget* parent = nullptr);
    ~TPrincipalFormBis() override;

    TImageAdapter* Image1 = nullptr;  // source pane
    TImageAdapter* Image2 = nullptr;  // result pane
    ClickableIcon* Image20 = nullptr;  // Convertir
    ClickableIcon* Image18 = nullptr;  // Enregistrer
    ClickableIcon* Image8 = nullptr;   // Effacer

    QWidget* Panel1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LabelCOMPRESS = nullptr;
    TExTrackBar* TrackBarCOMPRESS = nullptr;
    QLabel* LabelSCALER = nullptr;
    QLabel* LabelPRINT = nullptr;
    TExTrackBar* TrackBarPRINT = nullptr;

    // The hidden report page: twelve JPEG slots, 3 across and 4 down.
    ExportPage exportPage;
    TPReport& PReport1 = exportPage.PReport1;
    TPRPage& PRPage1 = exportPage.PRPage1;
    TPRGridPanel& PRGridPanel1 = exportPage.PRGridPanel1;
    // Slot k (1 to 12) is PRJpegImage(k).
    TPRJpegImage* PRJpegImage(int slot) const { return exportPage.PRJpegImage(slot); }

    FileDialogState SaveDialogPDF;
    static FileDialogSettings saveDialogPDFSettings();

    void FormActivate();
    void FormClose();
    void PopupMenu1Popup();
    void TrackBarCOMPRESSEnter();
    void TrackBarPRINTEnter();
    void TrackBarCOMPRESSChange();
    void TrackBarPRINTChange();
    void Image20Click();
    void Image8Click();
    void Image18Click();

    // Slots 1 to count get a copy of the result picture, the others are emptied.
    void fillSlots(int count);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanes();
    void buildIcons();
    void buildSliderStrip();

    bool placed_ = false;
};
