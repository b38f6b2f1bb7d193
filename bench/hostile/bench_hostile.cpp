// Metafiles of at most 1 MB drawn on a 24-megapixel picture whose records
// multiply the drawing's work (long lines, dashed outlines, clip floods, huge
// shapes, big text, set pixels), and any files given as arguments, each
// opened, rendered on white and encoded as Ouvrir and Enregistrer do, in a
// child process: its time and its peak memory against the targets of 2 s and
// 512 MB.
#include "common/Errors.h"
#include "fixtures/WmfWriter.h"
#include "imaging/Bitmap.h"
#include "imaging/Picture.h"
#include "imaging/Rendering.h"
#include "imaging/readers/PictureReaders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace fixtures;

namespace {

const QRect kPicture(0, 0, 4899, 4899);  // 24 megapixels

// Each block builds one file with a writer of its own and pairs its bytes with the name shown in
// the table. The repeat counts are as high as the size limit lets them be: a record with four
// parameters takes 14 bytes, so 70 000 of them come to 980 000.
std::vector<std::pair<std::string, QByteArray>> metafiles()
{
    std::vector<std::pair<std::string, QByteArray>> files;
    {
        WmfWriter w;
        // The modulo keeps both ends inside the picture, mirrored: i = 1000 pairs 1000 with 3898,
        // and i = 4899 starts again at 0.
        for (int i = 0; i < 50000; ++i)
            w.record(0x0214, {i % 4899, 0}).record(0x0213, {4898 - i % 4899, 4898});
        files.emplace_back("50 000 lines across.wmf", w.bytes(2, true, kPicture));
    }
    {
        WmfWriter w;
        w.pen(1, 0, Qt::black).record(0x012D, {0});
        w.brush(1, Qt::black).record(0x012D, {1});
        for (int i = 0; i < 70000; ++i)
            w.record(0x0418, {4800, 4800, 100, 100});
        files.emplace_back("70 000 dashed ellipses.wmf", w.bytes(2, true, kPicture));
    }
    {
        WmfWriter w;
        w.record(0x020C, {1, 1});
        w.pen(0, 30000, Qt::black).record(0x012D, {0});
        // WMF parameters are signed 16-bit words, so 32000 and the pen width of 30000 stay just
        // below the limit of 32767.
        for (int i = 0; i < 70000; ++i)
            w.record(0x0418, {32000, 32000, -32000, -32000});
        files.emplace_back("70 000 huge wide ellipses.wmf", w.bytes(1, true, kPicture));
    }
    {
        WmfWriter w;
        // Holes of 35 units sit in cells of 70, seventy to a row: i = 71 is column 1, row 1 and
        // spans 70 to 105 on both axes. The gaps keep neighbouring holes from merging into one
        // simple shape.
        for (int i = 0; i < 35000; ++i)
            w.record(0x0415, {(i % 70) * 70 + 35, (i / 70) * 70 + 35, (i % 70) * 70, (i / 70) * 70})
                .record(0x041F, {0, 0, 5, 5});
        files.emplace_back("35 000 clip holes, each drawn over.wmf", w.bytes(1, true, kPicture));
    }
    {
        WmfWriter w;
        w.font(-4000, "DejaVu Sans").record(0x012D, {0});
        for (int i = 0; i < 4000; ++i)
            w.textOut(0, 0, QByteArray(200, 'W'));
        files.emplace_back("4000 texts of huge letters.wmf", w.bytes(1, true, kPicture));
    }
    {
        WmfWriter w;
        w.brush(0, Qt::red).record(0x012D, {0});
        // Painted in full, 70 000 fills of 24 megapixels come to about 1.7 trillion pixels.
        for (int i = 0; i < 70000; ++i)
            w.record(0x041B, {4899, 4899, 0, 0});
        files.emplace_back("70 000 rectangles over all.wmf", w.bytes(1, true, kPicture));
    }
    return files;
}

// Ouvrir's reading (a JPEG picture decoded into a raster), then Enregistrer's
// rendering and encoding.
std::string openAndSave(const std::string& path)
{
    // A file that is refused with an Exception still gives an outcome text, so its time and memory
    // are reported like the others.
    try {
        Picture picture;
        picture.setGraphic(readPictureFile(path));
        if (picture.graphic()->kind() == GraphicKind::Jpeg)
            picture.setGraphic(Bitmap::fromGraphic(*picture.graphic()));
        // The coded bytes are only counted, so the time includes no writing of the JPEG to disk.
        TJPEGImage jpeg = jpegOnWhite(picture, 80);
        return "saved " + std::to_string(jpeg.codedBytes().size()) + " bytes";
    } catch (const Exception& error) {
        return error.message();
    }
}

// Forks one child per file, so that each peak is counted for that file's process alone. The child
// sends its milliseconds, a space and the outcome through the pipe, and the parent turns them into
// a table row.
void measure(const std::string& name, const std::string& path, qint64 size)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return;
    // Text still buffered at the fork would be copied into the child as well.
    std::fflush(stdout);
    const pid_t child = ::fork();
    // The child must end in _exit and not return to main, whose QTemporaryDir would then remove
    // the folder the parent is still using.
    if (child == 0) {
        ::close(channel[0]);
        QElapsedTimer timer;
        timer.start();
        const std::string outcome = openAndSave(path);
        const std::string line = std::to_string(timer.elapsed()) + " " + outcome;
        ssize_t written = ::write(channel[1], line.data(), line.size());
        (void)written;
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string line;
    char buffer[512];
    // read returns 0 only once all write ends are closed, which is why the parent closes its own
    // copy first. Reading before waiting also keeps a child from blocking on a full pipe.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, std::size_t(n));
    ::close(channel[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    // atol stops at the space: "812 saved 900 bytes" gives 812, and the row prints the rest.
    const long ms = std::atol(line.c_str());
    // Linux reports ru_maxrss in kilobytes, and the division rounds down: 524 800 KB is 512 MB
    // here and counts as within.
    const long mb = usage.ru_maxrss / 1024;
    std::printf("%-40s %8lld bytes %6ld ms %5ld MB  %s  %s\n", name.c_str(), size, ms, mb,
                ms <= 2000 && mb <= 512 ? "within" : "OVER", line.substr(line.find(' ') + 1).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application is constructed, because Qt chooses its platform there; a value
    // the user has set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv);
    QTemporaryDir folder;
    std::printf("%-40s %14s %9s %8s  targets 2000 ms, 512 MB\n", "file", "size", "time", "peak");
    for (const auto& [name, bytes] : metafiles()) {
        const QString path = folder.filePath("hostile.wmf");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // Closing flushes the bytes before the child opens the path. The next round can reuse the
        // name because measure waits for its child.
        file.close();
        measure(name, path.toStdString(), bytes.size());
    }
    for (int i = 1; i < argc; ++i)
        measure(QFileInfo(QString::fromLocal8Bit(argv[i])).fileName().toStdString(), argv[i],
                QFileInfo(QString::fromLocal8Bit(argv[i])).size());
    return 0;
}
