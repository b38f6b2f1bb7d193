// The windows' pictures come drawn at build time: none is drawn at run time
// when every window is shown, and each stored drawing is what the drawing
// code makes of its picture at that size.

#include "app/Application.h"
#include "app/InformationForm.h"
#include "app/PrincipalFormBis.h"
#include "app/ProposForm.h"
#include "tests/app/WindowSetFixture.h"
#include "widgets/SvgDrawings.h"

#include <QApplication>
#include <QDirIterator>
#include <QRegularExpression>

class DrawnPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void everyWindowShowsDrawingsMadeAtBuildTime()
    {
        setupApplication(*qApp);
        createShownWindowSet();
        for (QWidget* dialog : std::initializer_list<QWidget*>{windows().PrincipalFormBis, windows().ProposForm,
                                                               windows().InformationForm}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            dialog->grab();
        }
        mainForm()->grab();
        QCOMPARE(svgDrawingsMadeAtRunTime(), 0);
        destroyWindowSet();
    }

    void storedDrawingsAreTheDrawingCodes()
    {
        static const QRegularExpression kName(QStringLiteral("^:/drawn/(.+)@([0-9]+)x([0-9]+)$"));
        int seen = 0;
        for (QDirIterator it(QStringLiteral(":/drawn"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QRegularExpressionMatch match = kName.match(it.next());
            QVERIFY2(match.hasMatch(), qPrintable(it.filePath()));
            const QString resource = QStringLiteral(":/") + match.captured(1);
            const QSize size(match.captured(2).toInt(), match.captured(3).toInt());
            // An opaque drawing may come back without its alpha channel.
            const QImage stored = svgPixmap(resource, size).toImage();
            QVERIFY2(stored.convertToFormat(QImage::Format_ARGB32_Premultiplied) == svgDrawing(resource, size),
                     qPrintable(it.filePath()));
            ++seen;
        }
        QVERIFY(seen > 0);
        QCOMPARE(svgDrawingsMadeAtRunTime(), 0);
    }
};

QTEST_MAIN(DrawnPicturesTest)
#include "DrawnPicturesTest.moc"
