// What the save dialogs propose: the current file's folder and name with the
// new extension; a picture that came from no file is proposed as "image".
#include "app/Application.h"
#include "app/PrincipalFormBis.h"
#include "imaging/SaveProposal.h"
#include "imaging/Bitmap.h"
#include "imaging/view/ImageAdapter.h"
#include "tests/support/ModalDialogs.h"
#include "widgets/ClickableIcon.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

class SaveProposalTest : public QObject {
    Q_OBJECT
private slots:
    // QTEST_MAIN creates the application itself, so its setup has to be done here, on the existing
    // instance, before the first test.
    void initTestCase() { setupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void proposals_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("photo") << "/photos/a.jpg" << ".jpg" << "/photos" << "a.jpg";
        // Only what follows the last dot is replaced: b.c.png keeps b.c and becomes b.c.pdf.
        QTest::newRow("last extension only") << "/d/b.c.png" << ".pdf" << "/d" << "b.c.pdf";
        // An empty current name gives an empty folder too, not just the name "image".
        QTest::newRow("pasted, Enregistrer") << "" << ".jpg" << "" << "image.jpg";
        QTest::newRow("pasted, PDF export") << "" << ".pdf" << "" << "image.pdf";
    }
    void proposals()
    {
        QFETCH(QString, current);
        QFETCH(QString, extension);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(proposedFolder(current), folder);
        QCOMPARE(proposedName(current, extension), name);
    }

    // Goes through the real window: the picture is set directly, the current name is emptied, and
    // the export icon is clicked to see what its dialog offers.
    void exportWithoutAFileProposesImagePdf()
    {
        TPrincipalFormBis window;
        window.show();
        QImage pixels(30, 20, QImage::Format_RGB888);
        pixels.fill(Qt::blue);
        window.Image2->Picture().setGraphic(std::make_unique<Bitmap>(pixels));
        window.setCurrentFileName(QString());
        QString shown;
        whenModalShown([&shown](QWidget* dialog) {
            // Without this field the text stays empty and the comparison after the click fails.
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                shown = edit->text();
            // The click below returns only once the dialog is closed, so this must happen whether
            // or not the field was found.
            dialog->close();
        });
        QTest::mouseClick(window.Image18, Qt::LeftButton, {}, QPoint(16, 16));
        QCOMPARE(shown, QStringLiteral("image.pdf"));
        // The proposal stays in the dialog object even though nothing was saved.
        QCOMPARE(window.SaveDialogPDF.fileName, QStringLiteral("image.pdf"));
    }
};

QTEST_MAIN(SaveProposalTest)
#include "SaveProposalTest.moc"
