#pragma once

#include <QDialog>

class QLabel;
class TImageAdapter;
struct FileFacts;

// The image information dialog: a copy of the source picture and seven facts
// about the current file. It is built once and keeps its contents between
// showings; a right click anywhere closes it, as does the close button.
class TInformationForm : public QDialog {
    Q_OBJECT
public:
    explicit TInformationForm(QWidget* parent = nullptr);

    TImageAdapter* Image1 = nullptr;
    QWidget* Panel1 = nullptr;  // the information strip

    QLabel* LabelNOM = nullptr;
    QLabel* LabelREPERTOIRE = nullptr;
    QLabel* LabelFORMAT = nullptr;
    QLabel* LabelDATE = nullptr;
    QLabel* LabelLARGEUR = nullptr;
    QLabel* LabelHAUTEUR = nullptr;
    QLabel* LabelTAILLE = nullptr;

    // Writes the labels in the dialog's order: name, folder, height, width,
    // size, format (only when the extension is in the table), date. A date
    // that cannot be read fails after the earlier labels have been written.
    // A name or folder too wide for its label is cut with "…".
    void writeFacts(const FileFacts& facts);

    // The context menu's pop-up: closes the dialog.
    void PopupMenu1Popup();

private:
    void describeValues();
};
