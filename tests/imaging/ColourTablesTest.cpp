// Indexed rasters come out of the readers with a colour table that covers
// every index their pixels can hold.
#include "imaging/ColourTables.h"

#include <gtest/gtest.h>

namespace {

struct TableCase {
    const char* name;
    QImage::Format format;
    int entries;        // in the table given
    int expectedCount;  // in the table given back
};

class ColourTables : public ::testing::TestWithParam<TableCase> {};

} // namespace

TEST_P(ColourTables, missingEntriesAreOpaqueBlack)
{
    const TableCase& c = GetParam();
    QImage image(5, 3, c.format);
    QList<QRgb> table;
    // Reds run from 10 to 209 and start over after 200 entries, with green fixed at 20 and blue at
    // 30, so no entry given can pass for the black expected in the filled ones.
    for (int i = 0; i < c.entries; ++i)
        table.append(qRgb(10 + i % 200, 20, 30));
    if (c.format == QImage::Format_Indexed8 || c.format == QImage::Format_Mono)
        image.setColorTable(table);
    image.fill(0);
    // QImage shares its pixels until one copy is written to, so this copy keeps the bytes as they
    // were even if the call were to change the buffer of image.
    const QImage before = image;

    const QImage complete = withCompleteColourTable(image);
    EXPECT_EQ(complete.colorCount(), c.expectedCount);
    // With 255 entries given, only index 255 must be black; with none given, all 256 must be. The
    // true colour case has no table, so the loop does not run.
    for (int i = 0; i < complete.colorCount(); ++i)
        EXPECT_EQ(complete.color(i), i < c.entries ? table[i] : qRgb(0, 0, 0)) << "entry " << i;
    // The pixels themselves are left alone.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(complete.constScanLine(y)), complete.bytesPerLine()),
                  QByteArray(reinterpret_cast<const char*>(before.constScanLine(y)), before.bytesPerLine()));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ColourTables,
    ::testing::Values(TableCase{"indexed_empty_table", QImage::Format_Indexed8, 0, 256},
                      TableCase{"indexed_one_colour", QImage::Format_Indexed8, 1, 256},
                      TableCase{"indexed_255_colours", QImage::Format_Indexed8, 255, 256},
                      TableCase{"indexed_full_table", QImage::Format_Indexed8, 256, 256},
                      TableCase{"mono_one_colour", QImage::Format_Mono, 1, 2},
                      TableCase{"true_colour", QImage::Format_RGB32, 0, 0}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });
