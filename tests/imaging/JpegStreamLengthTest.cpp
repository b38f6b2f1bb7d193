#include "imaging/plain/JpegStreamLength.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct StreamCase {
    const char* name;
    const char* cjpegOptions;
};

class JpegStreamLength : public testing::TestWithParam<StreamCase> {};

} // namespace

// cjpeg's file is one stream, SOI to EOI: its length is the file's, and what
// is appended after it (a trailer, zeros) is not counted.
TEST_P(JpegStreamLength, endsWithTheStream)
{
    TempFolder folder;
    const std::string ppm = folder.file("in.ppm"), jpeg = folder.file("out.jpg");
    ASSERT_EQ(runTool({"/usr/bin/convert", "-size", "97x61", "plasma:fractal", "-seed", "3", ppm}).exitCode, 0);
    const ToolRun made = runShell(std::string("cjpeg ") + GetParam().cjpegOptions + " -outfile " + shellQuoted(jpeg)
                                  + " " + shellQuoted(ppm));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::vector<std::uint8_t> bytes = fileBytes(jpeg);
    const std::size_t streamSize = bytes.size();
    EXPECT_EQ(jpegStreamLength(bytes.data(), bytes.size()), streamSize);

    bytes.insert(bytes.end(), {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x04, 'x', 'y'});
    bytes.resize(bytes.size() + 200000, 0);
    EXPECT_EQ(jpegStreamLength(bytes.data(), bytes.size()), streamSize);
}

INSTANTIATE_TEST_SUITE_P(Cjpeg, JpegStreamLength,
                         testing::Values(StreamCase{"baseline", "-quality 75"},
                                         StreamCase{"progressive", "-progressive -quality 90"},
                                         StreamCase{"restarts", "-restart 1 -quality 50"},
                                         StreamCase{"grey_optimized", "-grayscale -optimize"}),
                         [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

// Bytes that are no stream: not a JPEG at all, a stream cut short, and a
// header followed by nothing but zeros, where the count stops soon after.
TEST(JpegStreamLengthOf, bytesThatAreNoStream)
{
    const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'};
    EXPECT_EQ(jpegStreamLength(text.data(), text.size()), text.size());

    const std::vector<std::uint8_t> cut = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    EXPECT_EQ(jpegStreamLength(cut.data(), cut.size()), cut.size());

    std::vector<std::uint8_t> zeros = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F'};
    zeros.resize(8 << 20, 0);
    EXPECT_LT(jpegStreamLength(zeros.data(), zeros.size()), std::size_t(1) << 20);
}
