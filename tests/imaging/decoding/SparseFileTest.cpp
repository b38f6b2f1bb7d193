#include "imaging/plain/FileReading.h"
#include "imaging/decoding/DecoderPool.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>

// A small photo followed by 3 GB of nothing (a sparse file): reading it costs
// the memory its picture needs, not its size on disk, in the worker as in
// the program, and the photo opens.
TEST(SparseFile, costsWhatItsPictureNeeds)
{
    TempFolder folder;
    const std::string jpeg = folder.file("photo.jpg");
    const ToolRun made = runShell("convert -size 64x48 gradient:red-blue ppm:- | cjpeg -outfile " + shellQuoted(jpeg));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::filesystem::resize_file(jpeg, std::uintmax_t(3) << 30);

    {
        DecoderPool pool(decoderProgramPath(), 0);
        const std::unique_ptr<Graphic> graphic = pool.decode(RegularFile::open(jpeg), "jpg", DecodeMode::Opened);
        ASSERT_TRUE(graphic);
        EXPECT_EQ(graphic->width(), 64);
        EXPECT_EQ(graphic->height(), 48);
    }
    rusage self {}, workers {};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &workers);
    EXPECT_LT(self.ru_maxrss, 400L << 10) << "kB in the program";
    EXPECT_GT(workers.ru_maxrss, 0);
    EXPECT_LT(workers.ru_maxrss, 400L << 10) << "kB in the worker";
}
