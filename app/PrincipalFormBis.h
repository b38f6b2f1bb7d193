#pragma once

#include "app/FileDialogs.h"
#include "pdf/report/ExportPage.h"

#include <QDialog>

class QLabel;
class ClickableIcon;
class TExTrackBar;
class TImageAdapter;

// The PDF export window: its own copy of the source picture, its own
// Convertir, and the export of 0 to 12 copies of the result picture onto a
// one-page PDF through its hidden export page.
class TPrincipalFormBis : public QDialog {
    Q_OBJECT
public:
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

    // The report document, page, grid panel and twelve JPEG slots.
    ExportPage exportPage;

    FileDialogState SaveDialogPDF;
    static FileDialogSettings saveDialogPDFSettings();

    // The main window's current file name, handed over by Multiplier: the
    // export proposes its folder and its name with ".pdf".
    const QString& currentFileName() const { return currentFileName_; }
    void setCurrentFileName(const QString& fileName) { currentFileName_ = fileName; }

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

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildPanes();
    void buildSliderStrip();

    QString currentFileName_;
};
