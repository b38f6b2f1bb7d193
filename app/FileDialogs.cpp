#include "app/FileDialogs.h"

#include "app/PicturePreview.h"

#include <QAbstractItemView>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>

namespace {

// "description|pattern|description|pattern..." becomes Qt name filters that
// show each description as it stands and filter by its pattern.
QStringList qtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return {filter};
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
                       + QLatin1Char(')');
    return filters;
}

// ".jpg" and "*.jpg" both mean the suffix "jpg".
QString suffixOf(const QString& extension)
{
    QString suffix = extension;
    while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}

// Moves the dialog to the owner's frame corner plus the offset each time it is shown.
class DialogPlacer : public QObject {
public:
    DialogPlacer(QWidget* dialog, QWidget* owner, QPoint offset)
        : QObject(dialog), dialog_(dialog), owner_(owner), offset_(offset)
    {
        dialog->installEventFilter(this);
    }

    void place()
    {
        if (owner_)
            dialog_->move(owner_->frameGeometry().topLeft() + offset_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_ && event->type() == QEvent::Show) {
            place();
            // Once more after the platform has mapped the window.
            QTimer::singleShot(0, this, [this]() {
                place();
                dialog_->update();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* dialog_;
    QWidget* owner_;
    QPoint offset_;
};

// Qt takes a file still selected in the list (the proposed one) in place of a
// different name typed by the user; the typed name must rule.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text().trimmed() : QString();
        if (!typed.isEmpty()) {
            bool typedIsSelected = false;
            for (const QString& file : selectedFiles())
                typedIsSelected = typedIsSelected || file == typed || QFileInfo(file).fileName() == typed;
            if (!typedIsSelected)
                for (const char* name : {"listView", "treeView"})
                    if (auto* view = findChild<QAbstractItemView*>(QLatin1String(name)))
                        if (view->selectionModel())
                            view->selectionModel()->clearSelection();
        }
        QFileDialog::accept();
    }
};

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString fileDialogFolder(const FileDialogState& state)
{
    // A full file name opens its own folder, as the last confirmed file does.
    const QFileInfo file(state.fileName);
    if (file.isAbsolute() && isFolder(file.absolutePath()))
        return file.absolutePath();
    if (isFolder(state.initialDir))
        return state.initialDir;
    const QString own = QDir::home().filePath(QStringLiteral("Corvelune"));
    if (isFolder(own))
        return own;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (isFolder(pictures))
        return pictures;
    return QDir::homePath();
}

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* owner, const FileDialogSettings& settings,
                                            const FileDialogState& state)
{
    const bool open = settings.mode == FileDialogMode::Open;
    auto made = std::make_unique<FileDialog>(owner, settings.title);
    QFileDialog& dialog = *made;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // A typed name of a file that does not exist is passed on: the reader says what is wrong.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.overwritePrompt);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!settings.filter.isEmpty()) {
        const QStringList filters = qtNameFilters(settings.filter);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.constFirst());
    }
    // No places bar beside the list.
    if (auto* places = dialog.findChild<QWidget*>(QStringLiteral("sidebar")))
        places->hide();
    if (!settings.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(suffixOf(settings.defaultExtension));

    dialog.setDirectory(fileDialogFolder(state));
    if (!state.fileName.isEmpty())
        dialog.selectFile(QFileInfo(state.fileName).fileName());

    if (settings.picturePreview) {
        if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"))) {
            auto* preview = new PicturePreview(splitter);
            splitter->addWidget(preview);
            QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::showFile);
            // The preview follows the selection: nothing selected, or another
            // folder entered, nothing shown.
            if (auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView")))
                if (QItemSelectionModel* selection = list->selectionModel()) {
                    const auto followSelection = [selection, preview]() {
                        const QModelIndexList rows = selection->selectedRows();
                        preview->showFile(
                            rows.isEmpty() ? QString() : rows.constFirst().data(QFileSystemModel::FilePathRole).toString());
                    };
                    QObject::connect(selection, &QItemSelectionModel::selectionChanged, preview, followSelection);
                    QObject::connect(&dialog, &QFileDialog::directoryEntered, preview, followSelection);
                }
            if (!state.fileName.isEmpty())
                preview->showFile(QDir(dialog.directory()).filePath(QFileInfo(state.fileName).fileName()));
        }
    }

    auto* placer = new DialogPlacer(&dialog, owner ? owner->window() : nullptr, settings.offset);
    placer->place();
    return made;
}

bool runFileDialog(QWidget* owner, const FileDialogSettings& settings, FileDialogState& state)
{
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(owner, settings, state);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    state.fileName = dialog->selectedFiles().constFirst();
    // A long read, encode or export follows: the window is painted again
    // first, so that the closed dialog does not stay on the screen meanwhile.
    if (owner)
        owner->window()->repaint();
    return true;
}
