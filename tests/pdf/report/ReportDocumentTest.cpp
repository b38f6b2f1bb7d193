// The report document: properties and their setters, the open/print/write
// cycle, whole-or-nothing files, and the page walk down to the items.
#include "common/Errors.h"
#include "pdf/PdfDoc.h"
#include "pdf/report/PReport.h"
#include "pdf/report/PRItem.h"
#include "pdf/report/PRPanels.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/PdfTestDocuments.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Gives each test its own folder, a report with a fixed clock that writes to out.pdf there, and a
// page ready to print.
class ReportDocumentTest : public ::testing::Test {
protected:
    ReportDocumentTest()
    {
        // With the clock fixed, the dates written to the file can be compared as exact text.
        report.setClock(fixedTime);
        report.setFileName(folder.file("out.pdf"));
    }

    // Declared before the report, so it is destroyed after it and the folder outlives the object
    // that writes into it.
    TempFolder folder;
    TPReport report;
    TPRPage page{"PRPage1"};
};

}  // namespace

TEST(ReportDefaults, Properties)
{
    TPReport report;
    EXPECT_EQ(report.FileName(), "default.pdf");
    EXPECT_EQ(report.Author(), "");
    EXPECT_EQ(report.ModDate(), 0);
    EXPECT_EQ(report.PageLayout(), TPdfPageLayout::plSinglePage);
    EXPECT_EQ(report.PageMode(), TPdfPageMode::pmUseNone);
    EXPECT_EQ(report.NonFullScreenPageMode(), TPdfPageMode::pmUseNone);
    EXPECT_EQ(report.CompressionMethod(), TPdfCompressionMethod::cmNone);
    EXPECT_FALSE(report.UseOutlines());
    EXPECT_TRUE(report.ViewerPreference().empty());
    EXPECT_FALSE(report.hasDocument());
    // The report's canvas exists from the start, but has no PDF canvas behind it until printing.
    EXPECT_EQ(report.Canvas()->PdfCanvas, nullptr);
    // Created now: within a minute of the local clock.
    EXPECT_NEAR(report.CreationDate(), localDateTimeNow(), 1.0 / 1440);
}

TEST(ReportDefaults, FullScreenIsNotANonFullScreenMode)
{
    TPReport report;
    report.SetNonFullScreenPageMode(TPdfPageMode::pmUseThumbs);
    EXPECT_EQ(report.NonFullScreenPageMode(), TPdfPageMode::pmUseThumbs);
    // Full screen is not refused with an error: it is stored as pmUseNone, replacing the
    // pmUseThumbs set before.
    report.SetNonFullScreenPageMode(TPdfPageMode::pmFullScreen);
    EXPECT_EQ(report.NonFullScreenPageMode(), TPdfPageMode::pmUseNone);
}

TEST(ReportDates, StoredDateOfTheExportWindow)
{
    // The whole part counts days from 30 December 1899 and the fraction is the time of day:
    // 0.9296554977 * 86400 is about 80322.2 seconds, which is 22:18:42.
    const PdfDateTime parts = dateTimeToParts(40062.9296554977);
    EXPECT_EQ(parts.year, 2009);
    EXPECT_EQ(parts.month, 9);
    EXPECT_EQ(parts.day, 6);
    EXPECT_EQ(parts.hour, 22);
    EXPECT_EQ(parts.minute, 18);
    EXPECT_EQ(parts.second, 42);
    // The parts drop the 0.2 seconds left over, about 3e-6 of a day, which the tolerance of 1e-5
    // (0.86 seconds) lets through.
    EXPECT_NEAR(dateTimeFromParts(parts), 40062.9296554977, 1e-5);
}

// ---- Setters while a document is open ---------------------------------------

struct SetterCase {
    const char* name;
    // Calls one setter with a value that differs from the default, so a change that slipped
    // through would be seen.
    std::function<void(TPReport&)> set;
    // Tells whether the property still has its value after the refused call. The creation date
    // starts at the current time, so its case can check no more than that the new value was not
    // taken.
    std::function<bool(const TPReport&)> unchanged;
    // The full error text, which names the setter in its own spelling, as in SetKeyWords.
    const char* message;
};

// Runs once for each property that is locked while a document is open.
class OpenSetterTest : public ::testing::TestWithParam<SetterCase> {};

TEST_P(OpenSetterTest, FailsAndKeepsTheValue)
{
    TPReport report;
    // Opening the document is enough to lock the properties; no page has to be printed.
    report.BeginDoc();
    EXPECT_CHECK(expectError<EPdfInvalidOperation>([&] { GetParam().set(report); }, GetParam().message));
    EXPECT_TRUE(GetParam().unchanged(report));
}

// The last argument turns each case's name into the test's name, so those names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Report, OpenSetterTest,
    ::testing::Values(
        SetterCase{"Author", [](TPReport& r) { r.SetAuthor("a"); }, [](const TPReport& r) { return r.Author().empty(); },
                    "SetAuthor --invalid operation."},
        SetterCase{"CreationDate", [](TPReport& r) { r.SetCreationDate(1); },
                    [](const TPReport& r) { return r.CreationDate() != 1; }, "SetCreationDate --invalid operation."},
        SetterCase{"Creator", [](TPReport& r) { r.SetCreator("c"); },
                    [](const TPReport& r) { return r.Creator().empty(); }, "SetCreator --invalid operation."},
        SetterCase{"Keywords", [](TPReport& r) { r.SetKeywords("k"); },
                    [](const TPReport& r) { return r.Keywords().empty(); }, "SetKeyWords --invalid operation."},
        SetterCase{"ModDate", [](TPReport& r) { r.SetModDate(2); }, [](const TPReport& r) { return r.ModDate() == 0; },
                    "SetModDate --invalid operation."},
        SetterCase{"Subject", [](TPReport& r) { r.SetSubject("s"); },
                    [](const TPReport& r) { return r.Subject().empty(); }, "SetSubject --invalid operation."},
        SetterCase{"Title", [](TPReport& r) { r.SetTitle("t"); }, [](const TPReport& r) { return r.Title().empty(); },
                    "SetTitle --invalid operation."},
        SetterCase{"PageLayout", [](TPReport& r) { r.SetPageLayout(TPdfPageLayout::plOneColumn); },
                    [](const TPReport& r) { return r.PageLayout() == TPdfPageLayout::plSinglePage; },
                    "SetPageLayout --invalid operation."},
        SetterCase{"PageMode", [](TPReport& r) { r.SetPageMode(TPdfPageMode::pmUseThumbs); },
                    [](const TPReport& r) { return r.PageMode() == TPdfPageMode::pmUseNone; },
                    "SetPageMode --invalid operation."},
        SetterCase{"NonFullScreenPageMode", [](TPReport& r) { r.SetNonFullScreenPageMode(TPdfPageMode::pmUseThumbs); },
                    [](const TPReport& r) { return r.NonFullScreenPageMode() == TPdfPageMode::pmUseNone; },
                    "SetNonFullScreenPageMode --invalid operation."},
        SetterCase{"UseOutlines", [](TPReport& r) { r.setUseOutlines(true); },
                    [](const TPReport& r) { return !r.UseOutlines(); }, "SetUseOutlines --invalid operation."},
        SetterCase{"ViewerPreference",
                    [](TPReport& r) { r.SetViewerPreference({TPdfViewerPreference::vpFitWindow}); },
                    [](const TPReport& r) { return r.ViewerPreference().empty(); },
                    "SetViewerPreference --invalid operation."}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the properties above, these two setters do not throw while a document is open.
TEST_F(ReportDocumentTest, FileNameAndCompressionMayChangeWhileOpen)
{
    report.BeginDoc();
    report.Print(&page);
    report.setCompressionMethod(TPdfCompressionMethod::cmNone);
    // The name is used when the document is written, so changing it before EndDoc redirects the
    // output and nothing appears under the old name.
    report.setFileName(folder.file("other.pdf"));
    report.EndDoc();
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
    EXPECT_EQ(readFile(folder.file("other.pdf")).substr(0, 8), "%PDF-1.2");
}

// ---- The document cycle -----------------------------------------------------

TEST_F(ReportDocumentTest, EndDocWithoutDocumentFails)
{
    // The type here is EInvalidOperation, not the EPdfInvalidOperation that the locked setters
    // throw, so a handler has to tell them apart.
    EXPECT_CHECK(expectError<EInvalidOperation>([&] { report.EndDoc(); }, "document is null.."));
}

TEST_F(ReportDocumentTest, EmptyPageGivesItsSizeAsMediaBox)
{
    // The arguments are left, top, width and height. Only the size reaches the MediaBox, which
    // starts at 0 0 wherever the page was placed.
    page.setBounds(727, 291, 794, 1123);
    report.BeginDoc();
    report.Print(&page);
    // Counted before EndDoc, which releases the document.
    EXPECT_EQ(report.pageCount(), 1);
    report.EndDoc();
    EXPECT_FALSE(report.hasDocument());

    const std::string bytes = readFile(report.FileName());
    EXPECT_NE(bytes.find("/MediaBox [0 0 794 1123 ]"), std::string::npos);
    EXPECT_NE(bytes.find("/PageMode /UseNone\r\n/PageLayout /SinglePage"), std::string::npos);
    // Both dates come from the clock, not from the report's properties.
    EXPECT_NE(bytes.find("/CreationDate (D:20240131120000)"), std::string::npos);
    EXPECT_NE(bytes.find("/ModDate (D:20240131120000)"), std::string::npos);
    // A text property that was never set is still written, as an empty string.
    EXPECT_NE(bytes.find("/Author ()"), std::string::npos);
    EXPECT_CHECK(checkPdfFile(report.FileName()));
}

TEST_F(ReportDocumentTest, SecondBeginDocDiscardsTheFirstDocument)
{
    page.setBounds(0, 0, 500, 400);
    report.BeginDoc();
    report.Print(&page);
    report.Print(&page);
    // Starting again without EndDoc raises no error; the two 500 x 400 pages printed so far are
    // dropped and never reach the file.
    report.BeginDoc();
    TPRPage second;
    second.setBounds(0, 0, 794, 1123);
    report.Print(&second);
    report.EndDoc();

    const std::string bytes = readFile(report.FileName());
    EXPECT_EQ(bytes.find("/MediaBox [0 0 500 400 ]"), std::string::npos);
    // One page in total, so the count starts afresh with the second document.
    EXPECT_NE(bytes.find("/Count 1"), std::string::npos);
    EXPECT_EQ(pdfInfoValue(report.FileName(), "Pages"), "1");
    EXPECT_EQ(pdfInfoValue(report.FileName(), "Page size"), "794 x 1123 pts");
}

TEST_F(ReportDocumentTest, SavingWithoutPageWritesNoFileAndKeepsTheDocument)
{
    // An existing file makes it visible if a failed save truncates or replaces its target.
    writeFile(report.FileName(), "old content");
    report.BeginDoc();
    EXPECT_CHECK(expectError<EPdfInvalidOperation>([&] { report.EndDoc(); },
                                                   "SaveToStream --there is no document to save."));
    // A failed EndDoc keeps the document open, so the caller can still print a page and try again.
    EXPECT_TRUE(report.hasDocument());
    EXPECT_EQ(readFile(report.FileName()), "old content");
}

TEST_F(ReportDocumentTest, UnwritableFolderLeavesNothingBehind)
{
    const std::string locked = folder.file("locked");
    const std::string target = locked + "/out.pdf";
    std::filesystem::create_directory(locked);
    // Has to be written before the lock below, after which nothing can be created in the folder.
    writeFile(target, "old content");
    // Held in a named variable so that the folder stays locked until the test ends.
    const LockedFolder lock(locked);
    // Permissions may not bind the user running the test, for example a superuser, and the save
    // would then succeed.
    if (!lock.locked())
        GTEST_SKIP() << "the folder cannot be locked here";
    report.setFileName(target);
    report.BeginDoc();
    report.Print(&page);
    EXPECT_CHECK(expectError<EFCreateError>([&] { report.EndDoc(); }, "Impossible de créer le fichier " + target));
    EXPECT_TRUE(report.hasDocument());
    EXPECT_EQ(readFile(target), "old content");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path() / "locked"))
        ++entries;
    // The old out.pdf is the single entry, so the failed save left no partial or temporary file
    // beside it.
    EXPECT_EQ(entries, 1u);

    // The open document is written once the path is writable.
    report.setFileName(folder.file("out.pdf"));
    // The page printed before the failure is still in the document, so it need not be printed
    // again.
    report.EndDoc();
    EXPECT_FALSE(report.hasDocument());
}

TEST_F(ReportDocumentTest, MissingFolderFailsWithTheFileCreationMessage)
{
    const std::string target = folder.file("absent/out.pdf");
    report.setFileName(target);
    report.BeginDoc();
    report.Print(&page);
    EXPECT_CHECK(expectError<EFCreateError>([&] { report.EndDoc(); }, "Impossible de créer le fichier " + target));
    // Saving does not create missing folders; it fails with the same error as a locked one.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "absent"));
}

TEST_F(ReportDocumentTest, OutlineRootLivesWithTheDocument)
{
    // Must come before BeginDoc, because this setter is refused while a document is open.
    report.setUseOutlines(true);
    report.BeginDoc();
    ASSERT_NE(report.OutlineRoot(), nullptr);
    // The link runs both ways: the PDF entry's Reference points to the report's outline object,
    // whose entry() leads back to the same PDF entry.
    EXPECT_EQ(report.Doc()->GetOutlineRoot()->Reference.get(), report.OutlineRoot());
    EXPECT_EQ(report.OutlineRoot()->entry(), report.Doc()->GetOutlineRoot());
    report.Print(&page);
    report.EndDoc();
    // The outline root goes away with the document, so a pointer to it must not be kept past
    // EndDoc.
    EXPECT_EQ(report.OutlineRoot(), nullptr);
    EXPECT_NE(readFile(report.FileName()).find("/Type /Outlines"), std::string::npos);
}

TEST_F(ReportDocumentTest, CatalogTakesTheViewerSettings)
{
    // These settings are locked once the document is open, so all three are made before BeginDoc
    // and must come out in the saved file.
    report.SetNonFullScreenPageMode(TPdfPageMode::pmUseOutlines);
    report.SetViewerPreference({TPdfViewerPreference::vpHideToolbar, TPdfViewerPreference::vpCenterWindow});
    report.SetTitle("Vacances");
    report.BeginDoc();
    report.Print(&page);
    report.EndDoc();
    const std::string bytes = readFile(report.FileName());
    EXPECT_NE(bytes.find("/NonFullScreenPageMode /UseOutlines"), std::string::npos);
    EXPECT_NE(bytes.find("/HideToolbar true"), std::string::npos);
    EXPECT_NE(bytes.find("/CenterWindow true"), std::string::npos);
    EXPECT_NE(bytes.find("/Title (Vacances)"), std::string::npos);
}

// ---- The page walk ---------------------------------------------------------

namespace {

// Stands in for a real item: it draws nothing and notes each Print call, so the walk can be
// checked by the rectangles it passes down.
class RecordingItem : public TPRItem {
public:
    using TPRItem::TPRItem;
    void Print(TPRCanvas* canvas, const Rect& rect) override
    {
        canvases.push_back(canvas);
        rects.push_back(rect);
    }
    // Borrowed pointers for comparing identity; the canvases belong to the report.
    std::vector<TPRCanvas*> canvases;
    std::vector<Rect> rects;
};

}  // namespace

TEST_F(ReportDocumentTest, PrintWalksPagePanelsAndItems)
{
    page.setBounds(727, 291, 794, 1123);
    TPRGridPanel grid("PRGridPanel1");
    grid.setParent(&page);
    // Makes the grid fill the page's client area, so its rectangle follows from the page size and
    // no bounds are set for it.
    grid.setAlign(Alignment::alClient);
    RecordingItem item("item");
    item.setParent(&grid);
    // Relative to the grid, not to the page.
    item.setBounds(490, 768, 217, 217);

    std::vector<std::string> events;
    page.OnPrintPage = [&](TPRPage* sender, TPRCanvas* canvas) {
        EXPECT_EQ(sender, &page);
        EXPECT_EQ(canvas, report.Canvas());
        // While a page is being printed the canvas does have a PDF canvas, so a handler may draw
        // on it.
        EXPECT_NE(canvas->PdfCanvas, nullptr);
        events.push_back("page");
    };
    grid.BeforePrint = [&](TPRGridPanel*, TPRCanvas*, const Rect& rect) {
        // The grid lies 33 in from each edge of the 794 x 1123 page: 794 - 33 = 761 and 1123 - 33
        // = 1090. The page's own position, 727 and 291, plays no part.
        EXPECT_EQ(rect, (Rect{33, 33, 761, 1090}));
        events.push_back("grid");
    };

    report.BeginDoc();
    report.Print(&page);
    report.EndDoc();

    // The page's handler runs before the grid's, each of them once.
    EXPECT_EQ(events, (std::vector<std::string>{"page", "grid"}));
    ASSERT_EQ(item.rects.size(), 1u);
    // The item's offset is added to the grid's corner: 33 + 490 = 523 and 33 + 768 = 801. Adding
    // the size of 217 gives 740 and 1018, with top still measured downwards.
    EXPECT_EQ(item.rects[0], (Rect{523, 801, 740, 1018}));
    EXPECT_EQ(item.canvases[0], report.Canvas());
}
