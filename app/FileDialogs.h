#pragma once

#include <QPoint>
#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

// What a file dialog keeps between uses: its folder and the file name last
// proposed or confirmed.
struct FileDialogState {
    QString initialDir;
    QString fileName;
};

enum class FileDialogMode { Open, Save };

struct FileDialogSettings {
    FileDialogMode mode = FileDialogMode::Open;
    QString title;             // empty: Qt's own title
    QString filter;            // "description|pattern", e.g. " Images File Interchange Format (*.JPG)|*.jpg",
                               // more pairs after further bars; the first is selected
    QString defaultExtension;  // given to a typed name without one
    bool overwritePrompt = false;
    bool picturePreview = true;
    QPoint offset{52, 40};     // from the owner's frame top-left when shown
};

// Runs Qt's own file dialog (not the native one), in French, without a
// places bar, modally over owner and placed at the offset from the owner's
// frame. On confirmation
// state.fileName holds the chosen path; returns false when cancelled.
bool runFileDialog(QWidget* owner, const FileDialogSettings& settings, FileDialogState& state);

// The dialog that runFileDialog runs, set up and not yet shown.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* owner, const FileDialogSettings& settings,
                                            const FileDialogState& state);

// The folder a dialog opens in: that of the state's full file name, else its
// initial folder, falling back to ~/Corvelune, the Pictures folder, then home
// when the folder is missing.
QString fileDialogFolder(const FileDialogState& state);
