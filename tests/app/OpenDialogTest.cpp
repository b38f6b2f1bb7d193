// The file dialogs as a user browses them: Ouvrir shows the JPEG filter first
// and offers "Toutes les images" with every registered extension (letter case
// ignored), its preview empties with the selection or in another folder, and
// no dialog has a places bar.
#include "app/Application.h"
#include "app/PrincipalForm.h"
#include "app/PrincipalFormBis.h"
#include "imaging/readers/PictureReaders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QAbstractItemView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The list or the detail view, whichever the dialog shows: both show the same
// model and selection.
QAbstractItemView* listOf(QFileDialog& dialog)
{
    // These are the object names Qt gives the views of its own file dialog. A native platform
    // dialog has no such children.
    auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    auto* details = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    return details && details->isVisible() ? details : list;
}

// The names the list shows.
QStringList shownNames(QFileDialog& dialog)
{
    QAbstractItemView* list = listOf(dialog);
    QStringList names;
    // The model holds more than the current folder, so rows are counted under the view's root
    // index.
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row)
        names << list->model()->index(row, 0, root).data().toString();
    // Sorting is by character code, capitals before small letters, so "photo.JPG" comes before
    // "photo.jpeg". Expected lists must be written in that order.
    names.sort();
    return names;
}

// A click on a name in the list, as a user picks a file.
void clickName(QFileDialog& dialog, const QString& name)
{
    // Does nothing when the name is not listed, so the caller must first wait until it is. The
    // click lands at the centre of the item's rectangle, which has to lie in the visible part of
    // the view.
    QAbstractItemView* list = listOf(dialog);
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
        const QModelIndex item = list->model()->index(row, 0, root);
        if (item.data().toString() == name)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    }
}

// False both when the preview label is empty and when there is none, so a test should also see it
// true once for the negative check to mean anything.
bool previewShowsAPicture(QFileDialog& dialog)
{
    auto* picture = dialog.findChild<QLabel*>(QStringLiteral("previewPicture"));
    return picture && !picture->pixmap().isNull();
}

bool placesBarShown(QFileDialog& dialog)
{
    auto* places = dialog.findChild<QWidget*>(QStringLiteral("sidebar"));
    return places && places->isVisible();
}

}  // namespace

class OpenDialogTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // The format is passed explicitly, chosen from the end of the name in either letter case. A
    // failed save is recorded as a test failure, but QVERIFY leaves only this helper, not its
    // caller.
    void makePicture(const QString& name)
    {
        QImage image(40, 30, QImage::Format_RGB888);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(dir_.filePath(name), name.endsWith("PNG", Qt::CaseInsensitive) ? "PNG" : "JPEG"));
    }

private slots:
    void initTestCase()
    {
        setupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        makePicture("photo.JPG");
        makePicture("photo.jpeg");
        makePicture("plan.PNG");
        QFile notes(dir_.filePath("notes.txt"));
        // Opening the file for writing creates it. It matches neither filter, so it must be absent
        // from the listings below.
        QVERIFY(notes.open(QIODevice::WriteOnly));
        // The empty folder gives the preview test somewhere to go. Folders are listed whatever the
        // filter, so it appears in every expected list.
        QVERIFY(QDir(dir_.path()).mkdir("autre"));
    }

    void filters()
    {
        const auto dialog = makeFileDialog(nullptr, TPrincipalForm::openDialogJPGSettings(), {dir_.path(), {}});
        const QStringList filters = dialog->nameFilters();
        QCOMPARE(filters.size(), 2);
        QCOMPARE(filters.at(0), QStringLiteral("Images File Interchange Format (*.JPG) (*.jpg)"));
        // Qt shows the description alone, without its leading blank.
        QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Images File Interchange Format (*.JPG)"));
        QVERIFY2(filters.at(1).startsWith(QStringLiteral("Toutes les images (*.")), qPrintable(filters.at(1)));
        // Takes the text between the brackets: "Toutes les images (*.a *.b)" becomes "*.a *.b)",
        // loses its last character and splits into "*.a" and "*.b".
        QStringList patterns = filters.at(1).mid(filters.at(1).indexOf('(') + 1).chopped(1).split(' ');
        QStringList expected;
        for (const std::string& extension : pictureReaderExtensions())
            expected << "*." + QString::fromStdString(extension);
        // Compares order as well as content, so the filter has to follow the order of the
        // registered readers.
        QCOMPARE(patterns, expected);
        // Guards the comparison above, which two lists lacking these extensions would also
        // satisfy.
        QVERIFY(expected.contains("*.jpeg") && expected.contains("*.png"));
    }

    void filtersShowEveryCase()
    {
        const auto dialog = makeFileDialog(nullptr, TPrincipalForm::openDialogJPGSettings(), {dir_.path(), {}});
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // Retried because the dialog fills its list in the background. "photo.jpeg" is left out,
        // since the first filter covers only the JPG extension.
        QTRY_COMPARE(shownNames(*dialog), (QStringList{"autre", "photo.JPG"}));
        dialog->selectNameFilter(dialog->nameFilters().at(1));
        QTRY_COMPARE(shownNames(*dialog), (QStringList{"autre", "photo.JPG", "photo.jpeg", "plan.PNG"}));
    }

    void previewFollowsTheSelection()
    {
        // The file is named and the folder left empty, so the dialog opens with photo.JPG selected
        // and the preview must fill without a click.
        const FileDialogState state{{}, dir_.filePath("photo.JPG")};
        const auto dialog = makeFileDialog(nullptr, TPrincipalForm::openDialogJPGSettings(), state);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QTRY_VERIFY(previewShowsAPicture(*dialog));

        // Selection cleared: nothing shown.
        QTRY_VERIFY(listOf(*dialog)->selectionModel()->hasSelection());
        listOf(*dialog)->selectionModel()->clearSelection();
        // Checked at once, without a retry: the picture has to go as soon as the selection does.
        QVERIFY(!previewShowsAPicture(*dialog));

        // Another file selected, then another folder: nothing shown there.
        dialog->selectNameFilter(dialog->nameFilters().at(1));
        // The new filter takes effect after a delay, and clicking before the file is listed would
        // do nothing.
        QTRY_VERIFY(shownNames(*dialog).contains("plan.PNG"));
        clickName(*dialog, "plan.PNG");
        QTRY_VERIFY(previewShowsAPicture(*dialog));
        dialog->setDirectory(dir_.filePath("autre"));
        // Waiting for the folder to change first makes sure the next check concerns the new folder
        // and not the old one.
        QTRY_COMPARE(dialog->directory().absolutePath(), dir_.filePath("autre"));
        QVERIFY(!previewShowsAPicture(*dialog));
    }

    void noPlacesBar_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("Ouvrir") << "open";
        QTest::newRow("Enregistrer") << "save";
        QTest::newRow("PDF export") << "pdf";
    }
    void noPlacesBar()
    {
        QFETCH(QString, which);
        // Only "open" and "save" are compared; the remaining row falls through to the PDF
        // settings, so a new row needs its own branch.
        const FileDialogSettings settings = which == "open"   ? TPrincipalForm::openDialogJPGSettings()
                                            : which == "save" ? TPrincipalForm::saveDialog1Settings()
                                                              : TPrincipalFormBis::saveDialogPDFSettings();
        const auto dialog = makeFileDialog(nullptr, settings, {dir_.path(), {}});
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // Shows that the dialog really is made of Qt's widgets; without it, a missing places bar
        // could just mean that the lookup by name found nothing.
        QVERIFY(listOf(*dialog)->isVisible());
        QVERIFY(!placesBarShown(*dialog));
    }
};

QTEST_MAIN(OpenDialogTest)
#include "OpenDialogTest.moc"
