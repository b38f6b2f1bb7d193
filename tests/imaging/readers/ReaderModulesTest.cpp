// The decoder modules: each big library comes with the first picture that
// needs it, not with the program, and gives the program's errors.
#include "common/Errors.h"
#include "imaging/plain/ReaderErrors.h"
#include "imaging/readers/HeifPicture.h"
#include "imaging/readers/JxlPicture.h"
#include "imaging/readers/MagickPicture.h"

#include "tests/support/ExpectError.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

// Checks that each decoder library enters the process only when a picture needs it, and that each
// decoder refuses bad bytes with the same message. A library counts as loaded when its name
// appears in the process's memory map, which Linux lists in /proc/self/maps. The loading test must
// run before anything decodes: GoogleTest runs tests in the order they are defined, so it has to
// stay ahead of the refusal test, which calls the same decoders.
bool mapped(const std::string& library)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos)
            return true;
    return false;
}

struct ModuleCase {
    const char* library;  // as named in /proc/self/maps
    const char* module;
    const char* command;  // writes %OUT from the PNG %IN; empty: bytes below
    std::function<QImage(const QByteArray&)> decode;
};

// The two encoder commands ask for lossless output, because the test compares pixels exactly.
const ModuleCase kModules[] = {
    {"libMagickCore", "corvelune_magick", "",
     [](const QByteArray& bytes) { return decodeWithMagick(bytes, "PBM"); }},
    {"libheif", "corvelune_heif", "heif-enc -L -q 100 %IN -o %OUT",
     [](const QByteArray& bytes) { return decodeHeifPicture(bytes); }},
    {"libjxl", "corvelune_jxl", "cjxl --quiet -d 0 %IN %OUT",
     [](const QByteArray& bytes) { return decodeJxlPicture(bytes); }},
};

TEST(ReaderModules, EachLibraryIsLoadedOnTheFirstPictureThatNeedsIt)
{
    // All libraries are checked before the first decode, since a module loaded later could bring
    // in more than its own library.
    for (const ModuleCase& c : kModules)
        ASSERT_FALSE(mapped(c.library)) << c.library << " is loaded before any picture needs it";

    TempFolder folder;
    // Black, white / white, black: what each decoder must give back exactly.
    QImage checker(2, 2, QImage::Format_RGB888);
    checker.fill(Qt::white);
    checker.setPixel(0, 0, qRgb(0, 0, 0));
    checker.setPixel(1, 1, qRgb(0, 0, 0));
    ASSERT_TRUE(checker.save(QString::fromStdString(folder.file("in.png"))));
    for (const ModuleCase& c : kModules) {
        SCOPED_TRACE(c.module);
        // In a plain PBM 1 is black and 0 white, so these bytes spell the same checker as the PNG.
        // They are used where the case has no command.
        QByteArray bytes("P1\n2 2\n1 0\n0 1\n");
        if (*c.command) {
            ASSERT_CHECK(converted(c.command, folder.file("in.png"), folder.file("out")));
            bytes = readFile(QString::fromStdString(folder.file("out")));
        }
        const QImage image = c.decode(bytes);
        ASSERT_EQ(image.size(), QSize(2, 2));
        EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(0, 1), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));
        EXPECT_TRUE(mapped(c.library));
        EXPECT_TRUE(mapped(c.module));
    }
}

TEST(ReaderModules, RefusedBytesGiveTheBadPictureMessage)
{
    // An empty input and a 20-byte text cover both having nothing to decode and having no known
    // signature.
    for (const ModuleCase& c : kModules)
        for (const QByteArray& bytes : {QByteArray(), QByteArray("not a picture at all")})
            EXPECT_CHECK(expectError<EInvalidGraphic>([&] { c.decode(bytes); }, kBadPictureMessage))
                << c.module << ", " << bytes.size() << " bytes";
}

}  // namespace
