// corvelune-cli planche: many pictures of several kinds on the export page's
// grid, measured with the PDF tools: structure, the embedded streams, and
// where pdftoppm draws each picture.
#include "CliTestSupport.h"

#include "fixtures/ColourProfiles.h"
#include "fixtures/ExifSegments.h"
#include "fixtures/SampleMetafiles.h"
#include "tests/support/JpegFileKinds.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TestFiles.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

#include <cmath>

namespace {

constexpr int kDpi = 144;
constexpr double kMmPerPoint = 25.4 / 72;
constexpr double kTolerancePoints = 1.0;

// A4 3 x 4: the grid panel's corner on the page, the slots' places in it.
constexpr int kPanel = 33;
constexpr int kSlot = 217;
constexpr int kLefts[3] = {20, 255, 490};
constexpr int kTops[4] = {48, 288, 528, 768};

// A picture of w x h shown fitted in a slot of `side` at (left, top), in
// page points: shrunk keeping its aspect, never enlarged, centred.
QRectF fittedInSlot(double left, double top, double side, QSize shown)
{
    const double scale = std::min({1.0, side / shown.width(), side / shown.height()});
    const double w = std::round(shown.width() * scale);
    const double h = std::round(shown.height() * scale);
    return QRectF(left + std::trunc((side - w) / 2), top + std::trunc((side - h) / 2), w, h);
}

QRectF pointsToMm(const QRectF& r)
{
    return QRectF(r.left() * kMmPerPoint, r.top() * kMmPerPoint, r.width() * kMmPerPoint, r.height() * kMmPerPoint);
}

// Where the picture of `colour` lies in the slot's box, in page points.
QRectF drawnBox(const QImage& page, const QRectF& slot, QColor colour)
{
    const QRectF mm = colouredBoxMm(page, kDpi, pointsToMm(slot.adjusted(-2, -2, 2, 2)), colour);
    return QRectF(mm.left() / kMmPerPoint, mm.top() / kMmPerPoint, mm.width() / kMmPerPoint,
                  mm.height() / kMmPerPoint);
}

bool near(const QRectF& a, const QRectF& b, double tolerance = kTolerancePoints)
{
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance
        && std::abs(a.right() - b.right()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

QString describe(const QRectF& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

// A stretch of page points, [from, to).
struct Run {
    double from = 0;
    double to = 0;
    double length() const { return to - from; }
};

std::vector<Run> colouredRuns(const QImage& page, QColor colour, Qt::Orientation direction)
{
    std::vector<Run> runs;
    for (const StretchMm& stretch : colouredStretchesMm(page, kDpi, colour, direction))
        runs.push_back({stretch.from / kMmPerPoint, stretch.to / kMmPerPoint});
    return runs;
}

// Which of the colours the rendered page is nearest to at that point.
QColor nearestAt(const QImage& page, QPointF points, const std::vector<QColor>& colours)
{
    const QColor pixel = page.pixelColor(int(points.x() * kDpi / 72), int(points.y() * kDpi / 72));
    const auto distance = [&](QColor c) {
        return std::abs(pixel.red() - c.red()) + std::abs(pixel.green() - c.green()) + std::abs(pixel.blue() - c.blue());
    };
    return *std::min_element(colours.begin(), colours.end(),
                             [&](QColor a, QColor b) { return distance(a) < distance(b); });
}

QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// One file of a sheet: its name, the colour it shows, its size as shown, and
// whether its own JPEG bytes are the image in the file.
struct SheetFile {
    QString name;
    QColor colour;
    QSize shown;
    bool ownBytes = false;
};

} // namespace

class SheetCommandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fourteenFilesOfFiveKindsOnTwoPages();
    void papersAndGridsByTheSameRule_data();
    void papersAndGridsByTheSameRule();
    void everyExifOrientationShownUpright_data();
    void everyExifOrientationShownUpright();
    void unreadableFilesAreToldAndLeftOut();

private:
    QString path(const QString& name) const { return folder_.filePath(name); }
    // A file of that kind, from pixels, by the format's own tools.
    void make(const QString& name, const QImage& pixels);

    QTemporaryDir folder_;
};

void SheetCommandTest::initTestCase()
{
    QVERIFY(folder_.isValid());
}

void SheetCommandTest::make(const QString& name, const QImage& pixels)
{
    if (name.endsWith(".heic") || name.endsWith(".webp")) {
        const QString png = path(name + ".png");
        writePictureFile(png, pixels);
        const QString command = name.endsWith(".heic") ? "heif-enc -q 90 -o %OUT %IN" : "cwebp -quiet -q 90 %IN -o %OUT";
        QVERIFY_CHECK(converted(command, png, path(name)));
        return;
    }
    writePictureFile(path(name), pixels);
}

void SheetCommandTest::fourteenFilesOfFiveKindsOnTwoPages()
{
    const QColor red(220, 30, 30), blue(30, 40, 210), green(20, 170, 40);
    std::vector<SheetFile> files = {
        {"01.jpg", red, {320, 240}, true},
        {"02.png", blue, {200, 300}},
        {"03.heic", green, {300, 200}},
        {"04.webp", QColor(200, 120, 0), {240, 240}},
        {"05.wmf", {}, {fixtures::SampleDrawing::kWidth, fixtures::SampleDrawing::kHeight}},
        {"06-portrait.jpg", {}, {300, 400}, true},
        {"07-p3.jpg", QColor(150, 30, 160), {260, 200}},
        {"08.jpg", QColor(0, 140, 140), {1200, 900}, true},
        {"09.png", QColor(120, 60, 20), {100, 80}},
        {"10.jpg", blue, {150, 600}, true},
        {"11.webp", red, {500, 250}},
        {"12.heic", QColor(90, 90, 200), {220, 330}},
        {"13.jpg", green, {640, 480}, true},
        {"14.png", QColor(200, 0, 120), {217, 217}},
    };
    for (const SheetFile& file : files) {
        if (file.name.endsWith(".wmf"))
            writeFile(path(file.name), fixtures::sampleWmf());
        else if (file.name == "06-portrait.jpg") {
            // Upright: red above, blue below, a green band on the left; the
            // camera stored it a quarter turn anticlockwise, tagged 6.
            QImage upright = solid(file.shown, red);
            QPainter painter(&upright);
            painter.fillRect(0, file.shown.height() / 2, file.shown.width(), file.shown.height() / 2, blue);
            painter.fillRect(0, 0, 40, file.shown.height(), green);
            painter.end();
            make("stored.jpg", upright.transformed(QTransform().rotate(-90)));
            writeFile(path(file.name), withSegment(readFile(path("stored.jpg")), fixtures::exifSegment(6, true)));
        } else if (file.name == "07-p3.jpg") {
            make("untagged.jpg", solid(file.shown, file.colour));
            writeFile(path(file.name),
                      withSegment(readFile(path("untagged.jpg")), iccSegment(fixtures::displayP3Profile())));
        } else {
            make(file.name, solid(file.shown, file.colour));
        }
    }

    QStringList arguments{"planche"};
    for (const SheetFile& file : files)
        arguments << file.name;
    arguments << "-o" << "sheet.pdf" << "--titre" << "Vacances à Noirmoutier";
    const CliRun run = runCli(arguments, folder_.path());
    QCOMPARE(run.exitCode, 0);
    const std::string pdf = path("sheet.pdf").toStdString();

    QVERIFY_CHECK(checkPdfFile(pdf));
    QCOMPARE(pdfInfoValue(pdf, "Pages"), std::string("2"));
    QCOMPARE(pdfInfoValue(pdf, "Title"), std::string("Vacances à Noirmoutier"));
    const std::vector<std::string> images = pdfImageList(pdf);
    QCOMPARE(int(images.size()), 14);
    for (std::size_t i = 0; i < images.size(); ++i)
        QVERIFY2(QByteArray::fromStdString(images[i]).simplified().startsWith(i < 12 ? "1 " : "2 "), images[i].c_str());

    // The JPEG files that need no colour conversion are their own streams;
    // the one under a Display P3 profile is converted, so it is not.
    const std::vector<std::string> streams = extractedJpegs(pdf);
    QCOMPARE(int(streams.size()), 14);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const bool same = streams[i] == readFile(path(files[i].name).toStdString());
        QVERIFY2(same == files[i].ownBytes, qPrintable(files[i].name));
    }

    const QImage pages[2] = {renderPage(QString::fromStdString(pdf), kDpi, 1),
                             renderPage(QString::fromStdString(pdf), kDpi, 2)};
    QVERIFY(!pages[0].isNull() && !pages[1].isNull());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const SheetFile& file = files[i];
        const int slot = int(i % 12);
        const QImage& page = pages[i / 12];
        const QRectF expected =
            fittedInSlot(kPanel + kLefts[slot % 3], kPanel + kTops[slot / 3], kSlot, file.shown);
        if (file.name.endsWith(".wmf")) {
            // A drawing on white: its red rectangle where the fitted drawing puts it.
            const double scale = expected.width() / file.shown.width();
            const QRect r = fixtures::SampleDrawing::rectangle();
            const QRectF rectangle(expected.left() + r.left() * scale, expected.top() + r.top() * scale,
                                   r.width() * scale, r.height() * scale);
            const QRectF drawn = drawnBox(page, rectangle, fixtures::SampleDrawing::red());
            QVERIFY2(near(drawn, rectangle, 2.0), qPrintable(describe(drawn) + " " + describe(rectangle)));
            continue;
        }
        if (file.name == "06-portrait.jpg") {
            // Shown upright: red above, blue below, the green band on the left,
            // in its portrait box (the sides measured on all three colours).
            const std::vector<QColor> colours = {red, blue, green, Qt::white};
            const auto x = [&](double f) { return expected.left() + f * expected.width(); };
            const auto y = [&](double f) { return expected.top() + f * expected.height(); };
            QCOMPARE(nearestAt(page, {x(0.6), y(0.25)}, colours), red);
            QCOMPARE(nearestAt(page, {x(0.6), y(0.75)}, colours), blue);
            QCOMPARE(nearestAt(page, {x(0.06), y(0.25)}, colours), green);
            QCOMPARE(nearestAt(page, {x(0.06), y(0.75)}, colours), green);
            for (const QPointF outside : {QPointF(x(0) - 3, y(0.5)), QPointF(x(1) + 3, y(0.5))})
                QCOMPARE(nearestAt(page, outside, colours), QColor(Qt::white));
            for (const QPointF inside : {QPointF(x(0) + 2, y(0.5)), QPointF(x(1) - 2, y(0.1)), QPointF(x(0.5), y(0) + 2),
                                         QPointF(x(0.5), y(1) - 2)})
                QVERIFY(nearestAt(page, inside, colours) != QColor(Qt::white));
            continue;
        }
        const QRectF drawn = drawnBox(page, expected, file.colour);
        QVERIFY2(near(drawn, expected), qPrintable(file.name + " " + describe(drawn) + " " + describe(expected)));
    }
}

void SheetCommandTest::papersAndGridsByTheSameRule_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("pagePoints");
    QTest::newRow("A4 3x4, the export's own") << "a4" << 3 << 4 << QSize(794, 1123);
    QTest::newRow("Letter 3x4") << "letter" << 3 << 4 << QSize(816, 1056);
    QTest::newRow("A5 2x2") << "a5" << 2 << 2 << QSize(559, 794);
    QTest::newRow("Legal 4x5") << "legal" << 4 << 5 << QSize(816, 1344);
    QTest::newRow("A4 1x1") << "A4" << 1 << 1 << QSize(794, 1123);
}

// Square pictures larger than any slot fill their slots: the drawn boxes
// are the slots. The grid keeps the export's margins and gaps, is centred
// across, and one of the two directions is as full as they allow.
void SheetCommandTest::papersAndGridsByTheSameRule()
{
    QFETCH(QString, paper);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QSize, pagePoints);
    const QColor colour(30, 40, 210);
    make("square.png", solid({900, 900}, colour));
    const int count = columns * rows + 1;
    QStringList arguments{"planche", "--papier", paper, "--grille", QString("%1x%2").arg(columns).arg(rows), "-o",
                          "grid.pdf"};
    for (int i = 0; i < count; ++i)
        arguments << "square.png";
    const CliRun run = runCli(arguments, folder_.path());
    QCOMPARE(run.exitCode, 0);
    const std::string pdf = path("grid.pdf").toStdString();
    QVERIFY_CHECK(checkPdfFile(pdf));
    QCOMPARE(pdfInfoValue(pdf, "Pages"), std::string("2"));
    QCOMPARE(QString::fromStdString(pdfInfoValue(pdf, "Page size")),
             QString("%1 x %2 pts").arg(pagePoints.width()).arg(pagePoints.height()));
    QCOMPARE(int(pdfImageList(pdf).size()), count);

    // Where the colour lies across and down, as runs of points.
    const QImage page = renderPage(path("grid.pdf"), kDpi, 1);
    const std::vector<Run> across = colouredRuns(page, colour, Qt::Horizontal);
    const std::vector<Run> down = colouredRuns(page, colour, Qt::Vertical);
    QCOMPARE(int(across.size()), columns);
    QCOMPARE(int(down.size()), rows);
    const double side = across.front().length();
    for (const Run& run : across)
        QVERIFY2(std::abs(run.length() - side) <= kTolerancePoints, qPrintable(QString::number(run.length())));
    for (const Run& run : down)
        QVERIFY2(std::abs(run.length() - side) <= kTolerancePoints, qPrintable(QString::number(run.length())));
    for (std::size_t i = 1; i < across.size(); ++i)
        QVERIFY(std::abs(across[i].from - across[i - 1].to - 18) <= kTolerancePoints);
    for (std::size_t i = 1; i < down.size(); ++i)
        QVERIFY(std::abs(down[i].from - down[i - 1].to - 23) <= kTolerancePoints);

    const double leftGap = across.front().from;
    const double rightGap = pagePoints.width() - across.back().to;
    const double topGap = down.front().from;
    const double bottomGap = pagePoints.height() - down.back().to;
    const QString gaps = QString("%1 %2 %3 %4").arg(leftGap).arg(rightGap).arg(topGap).arg(bottomGap);
    QVERIFY2(std::abs(leftGap - rightGap) <= 1 + kTolerancePoints, qPrintable(gaps));
    QVERIFY2(leftGap >= kPanel + 20 - kTolerancePoints && topGap >= kPanel + 48 - kTolerancePoints
                 && bottomGap >= kPanel + 72 - kTolerancePoints, qPrintable(gaps));
    // The slots as large as the margins and gaps let them be one way or the other.
    const bool fullAcross = leftGap + rightGap <= 2 * (kPanel + 20) + 3 + kTolerancePoints;
    const bool fullDown = topGap + bottomGap <= 2 * kPanel + 48 + 72 + 3 + kTolerancePoints;
    QVERIFY2(fullAcross || fullDown, qPrintable(gaps));
    if (paper == "a4" && columns == 3)
        for (int i = 0; i < 3; ++i)
            QVERIFY(std::abs(across[std::size_t(i)].from - (kPanel + kLefts[i])) <= kTolerancePoints
                    && std::abs(down[std::size_t(i)].from - (kPanel + kTops[i])) <= kTolerancePoints);

    // The page after: the one picture left over, in the first slot.
    const QImage last = renderPage(path("grid.pdf"), kDpi, 2);
    const std::vector<Run> lastAcross = colouredRuns(last, colour, Qt::Horizontal);
    const std::vector<Run> lastDown = colouredRuns(last, colour, Qt::Vertical);
    QCOMPARE(int(lastAcross.size()), 1);
    QCOMPARE(int(lastDown.size()), 1);
    QVERIFY(std::abs(lastAcross.front().from - leftGap) <= kTolerancePoints
            && std::abs(lastDown.front().from - topGap) <= kTolerancePoints);
}

void SheetCommandTest::everyExifOrientationShownUpright_data()
{
    // How the camera stored the upright picture for each tag: the tag says
    // how to turn the stored pixels back.
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QTransform>("stored");
    QTest::newRow("1") << 1 << QTransform();
    QTest::newRow("2 mirrored") << 2 << QTransform::fromScale(-1, 1);
    QTest::newRow("3 half turn") << 3 << QTransform().rotate(180);
    QTest::newRow("4 flipped") << 4 << QTransform::fromScale(1, -1);
    QTest::newRow("5 transposed") << 5 << QTransform(0, 1, 1, 0, 0, 0);
    QTest::newRow("6 quarter turn") << 6 << QTransform().rotate(-90);
    QTest::newRow("7 transversed") << 7 << QTransform(0, -1, -1, 0, 0, 0);
    QTest::newRow("8 quarter turn back") << 8 << QTransform().rotate(90);
}

// Its own bytes in the file, shown upright: the four quarters in their places.
void SheetCommandTest::everyExifOrientationShownUpright()
{
    QFETCH(int, orientation);
    QFETCH(QTransform, stored);
    const QColor red(220, 30, 30), green(20, 170, 40), blue(30, 40, 210), yellow(230, 210, 20);
    QImage upright = solid({240, 160}, red);
    QPainter painter(&upright);
    painter.fillRect(120, 0, 120, 80, green);
    painter.fillRect(0, 80, 120, 80, blue);
    painter.fillRect(120, 80, 120, 80, yellow);
    painter.end();
    make("turned-plain.jpg", upright.transformed(stored));
    const QByteArray file = withSegment(readFile(path("turned-plain.jpg")), fixtures::exifSegment(orientation, false));
    writeFile(path("turned.jpg"), file);

    QCOMPARE(runCli({"planche", "turned.jpg", "-o", "turned.pdf"}, folder_.path()).exitCode, 0);
    const std::vector<std::string> streams = extractedJpegs(path("turned.pdf").toStdString());
    QCOMPARE(int(streams.size()), 1);
    QVERIFY(streams.front() == file.toStdString());
    const QImage page = renderFirstPage(path("turned.pdf"), kDpi);
    const QRectF box = fittedInSlot(kPanel + kLefts[0], kPanel + kTops[0], kSlot, {240, 160});
    const std::vector<QColor> colours = {red, green, blue, yellow, Qt::white};
    const auto at = [&](double fx, double fy) {
        return nearestAt(page, {box.left() + fx * box.width(), box.top() + fy * box.height()}, colours);
    };
    QCOMPARE(at(0.25, 0.25), red);
    QCOMPARE(at(0.75, 0.25), green);
    QCOMPARE(at(0.25, 0.75), blue);
    QCOMPARE(at(0.75, 0.75), yellow);
    QCOMPARE(at(0.5, -0.05), QColor(Qt::white));
    QCOMPARE(at(0.5, 1.05), QColor(Qt::white));
}

void SheetCommandTest::unreadableFilesAreToldAndLeftOut()
{
    make("good.png", solid({50, 40}, Qt::red));
    writeFile(path("bad.png"), "not a picture");
    writeFile(path("old.pdf"), "old");

    const CliRun run = runCli({"planche", "good.png", "bad.png", "missing.jpg", "good.png", "-o", "left.pdf"},
                              folder_.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("bad.png : Image PNG incorrecte.\n"), run.err);
    QVERIFY2(run.err.contains("missing.jpg : Impossible d'ouvrir le fichier missing.jpg.\n"), run.err);
    QVERIFY_CHECK(checkPdfFile(path("left.pdf").toStdString()));
    QCOMPARE(int(pdfImageList(path("left.pdf").toStdString()).size()), 2);
    // The second good picture took the next slot, not the third.
    const QImage page = renderFirstPage(path("left.pdf"), kDpi);
    const QRectF second = fittedInSlot(kPanel + kLefts[1], kPanel + kTops[0], kSlot, {50, 40});
    QVERIFY(near(drawnBox(page, second, Qt::red), second));

    // Written whole or not at all: nowhere to write leaves nothing, and
    // with no picture read an old file stays as it was.
    const CliRun nowhere = runCli({"planche", "good.png", "-o", "missing/out.pdf"}, folder_.path());
    QCOMPARE(nowhere.exitCode, 1);
    QVERIFY2(nowhere.err.contains("missing/out.pdf : Impossible de créer le fichier missing/out.pdf.\n"), nowhere.err);
    QVERIFY(!QFile::exists(path("missing")));
    const CliRun none = runCli({"planche", "bad.png", "-o", "old.pdf"}, folder_.path());
    QCOMPARE(none.exitCode, 1);
    QCOMPARE(readFile(path("old.pdf")), QByteArray("old"));
}

QTEST_MAIN(SheetCommandTest)
#include "SheetCommandTest.moc"
