/*
 * Drives TPdfDoc from StartDocument to a save and checks the bytes written, the object numbers and
 * the exceptions raised. DocFixture supplies the document, and its start() sets a fixed clock
 * before opening it, so that dates in the output can be compared. StartDocument creates the
 * catalog, info dictionary and page tree; a page must be added before a save succeeds. Objects are
 * numbered in order of creation, so the numbers in the expected texts depend on the order of calls
 * in each test.
 */
#include "common/Errors.h"
#include "pdf/PdfDoc.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/PdfTestDocuments.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Frames a value as an indirect object of generation 0. The CR LF line ends count towards the
// offsets compared below: a one-character value with a one-digit number takes 9 + 1 + 10 = 20
// bytes.
std::string body(int number, const std::string& value)
{
    return std::to_string(number) + " 0 obj\r\n" + value + "\r\nendobj\r\n";
}

// Writes one entry per line in the given order. No line end follows the closing brackets, so the
// result can serve as a value inside another dict() or in body().
std::string dict(std::initializer_list<std::string> lines)
{
    std::string text = "<<\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text + ">>";
}

// A started document on the fixed clock.
struct DocFixture : ::testing::Test {
    TPdfDoc doc;
    // The outline switch has to be set before StartDocument, which creates the first objects: with
    // outlines on, the outline root becomes object 2 and the info dictionary and page tree move up
    // by one.
    void start(bool outlines = false)
    {
        doc.setClock(fixedTime);
        doc.UseOutlines = outlines;
        doc.StartDocument();
    }
    // WriteValue gives the object's contents; the ordinary write of a registered object gives only
    // a reference such as "6 0 R".
    std::string objectText(int number)
    {
        PdfMemoryStream out;
        doc.Xref()->ObjectAt(number)->WriteValue(out);
        return out.bytes();
    }
};

// The same JPEG with a comment segment after its start marker, so that it
// is exactly `size` bytes long.
std::string padJpeg(const std::string& jpeg, std::size_t size)
{
    // SOI, then a COM segment: marker FF FE and a two-byte length that
    // counts itself and the comment bytes.
    const std::size_t comment = size - jpeg.size() - 4;
    // The length field has two bytes, so the comment can be at most 65533 bytes long, and `size`
    // must exceed the JPEG by at least 4 or the unsigned subtraction above wraps. For a 700-byte
    // JPEG and a size of 1000, comment is 296 and length is 298, stored high byte first as 01 2A.
    const std::size_t length = comment + 2;
    std::string padded = jpeg.substr(0, 2);
    padded += '\xFF';
    padded += '\xFE';
    padded += static_cast<char>(length >> 8);
    padded += static_cast<char>(length & 0xFF);
    padded.append(comment, 'x');
    padded += jpeg.substr(2);
    return padded;
}

}

// Compares a whole saved document with one built by hand. The expected objects are joined in
// number order while their offsets are noted, and the table and trailer are then made from those
// offsets. The literal offsets and sizes would also expose a mistake in the helpers.
TEST_F(DocFixture, OneJpegPageByteForByte)
{
    // The image bytes: a real 100 x 50 JPEG padded to 1000 bytes, so that
    // the renderers can read the file too.
    const std::string jpeg = padJpeg(oracle::gradientJpeg(100, 50, 30), 1000);
    ASSERT_EQ(jpeg.size(), 1000u);

    start();
    TPdfCatalog* root = doc.GetRoot();
    root->SetPageMode(TPdfPageMode::pmUseNone);
    root->SetPageLayout(TPdfPageLayout::plSinglePage);
    TPdfInfo* info = doc.GetInfo();
    info->SetAuthor("");
    info->SetCreationDate();
    info->SetCreator("");
    info->SetKeywords("");
    // Set before the subject and title, yet expected last in object 2: saving sets the
    // modification date again, and putting an existing key moves it to the end.
    info->SetModDate();
    info->SetSubject("");
    info->SetTitle("");
    doc.AddPage();
    doc.AddImage("Img1", jpegXObject(doc.Xref(), jpeg, 100, 50));
    // Position and size end up in one matrix, "100 0 0 50 10 20 cm", which scales the unit square
    // of the image and then moves it. The q and Q around it keep the matrix from affecting later
    // drawing.
    doc.GetCanvas()->DrawXObject("Img1", 10, 20, 100, 50);

    const SavedPdf saved = saveChecked(doc, "one-jpeg-page", {jpeg});
    EXPECT_CHECK(saved.check);
    const std::string& bytes = saved.bytes;

    const std::string date = "(D:20240131120000)";
    // Keys must stand in the order they are written. In object 5 the Length of 43 is 10 + 2 + 20 +
    // 9 + 2 for the five content lines; the line feed before endstream is not counted.
    const std::vector<std::string> bodies = {
        body(1, dict({"/Type /Catalog", "/Pages 3 0 R", "/PageMode /UseNone", "/PageLayout /SinglePage"})),
        body(2, dict({"/Producer (Marevint version 0.9)", "/Author ()", "/CreationDate " + date, "/Creator ()",
                      "/Keywords ()", "/Subject ()", "/Title ()", "/ModDate " + date})),
        body(3, dict({"/Type /Pages", "/Kids [4 0 R ]", "/Count 1"})),
        body(4, dict({"/Type /Page", "/Parent 3 0 R", "/MediaBox [0 0 596 842 ]",
                      "/Resources " + dict({"/Font " + dict({"/F0 6 0 R"}), "/XObject " + dict({"/Img1 7 0 R"}),
                                            "/ProcSet [/PDF /Text /ImageC ]"}),
                      "/Contents 5 0 R"})),
        body(5, dict({"/Length 43", "/Filter []"}) + "\r\nstream\r\n/F0 10 Tf\nq\n100 0 0 50 10 20 cm\n/Img1 Do\nQ\n" +
                    "\nendstream"),
        body(6, dict({"/Type /Font", "/Subtype /Type1", "/Encoding /WinAnsiEncoding", "/FirstChar 32",
                      "/LastChar 255", "/BaseFont /Helvetica", "/Name /F0"})),
        body(7, dict({"/Length 1000", "/Filter [/DCTDecode ]", "/Type /XObject", "/Subtype /Image",
                      "/ColorSpace /DeviceRGB", "/Width 100", "/Height 50", "/BitsPerComponent 8", "/Name /Img1"}) +
                    "\r\nstream\r\n" + jpeg + "\nendstream"),
    };
    std::string expected = "%PDF-1.2 \r\n";
    std::vector<std::size_t> offsets;
    for (const std::string& body : bodies) {
        // The offset is the length of everything before the object, so it is noted before the body
        // is appended.
        offsets.push_back(expected.size());
        expected += body;
    }
    const std::size_t xrefAt = expected.size();
    // Eight entries are the seven objects plus entry 0, the head of the free list.
    expected += "xref\r\n0 8\r\n0000000000 65535 f\r\n";
    for (const std::size_t offset : offsets) {
        const std::string digits = std::to_string(offset);
        // Padding to ten digits turns 111 into 0000000111 and makes each table line exactly 20
        // bytes.
        expected += std::string(10 - digits.size(), '0') + digits + " 00000 n\r\n";
    }
    expected += "trailer\r\n" + dict({"/Size 8", "/Root 1 0 R", "/Info 2 0 R"}) + "\r\nstartxref\r\n2018\r\n%%EOF\r\n";

    EXPECT_EQ(offsets, (std::vector<std::size_t>{11, 111, 296, 361, 563, 675, 821}));
    EXPECT_EQ(xrefAt, 2018u);
    EXPECT_EQ(expected.size(), 2265u);
    EXPECT_EQ(bytes.size(), 2265u);
    // Compared as a truth value, so a mismatch does not print two binary documents.
    EXPECT_TRUE(bytes == expected);
    for (std::size_t i = 0; i < offsets.size(); ++i)
        EXPECT_EQ(doc.Xref()->EntryAt(static_cast<int>(i + 1)).ByteOffset, static_cast<std::int64_t>(offsets[i]));
}

// Fixes the numbering of the smallest document that can be saved: StartDocument makes objects 1 to
// 3, and AddPage makes the page, its contents and the default font. Entry 0 brings the count to 7.
TEST_F(DocFixture, OnePageHoldsSixObjects)
{
    start();
    doc.AddPage();
    const SavedPdf saved = saveChecked(doc, "one-page");
    EXPECT_CHECK(saved.check);
    const std::string& bytes = saved.bytes;
    EXPECT_EQ(doc.Xref()->EntryCount(), 7);
    EXPECT_EQ(doc.Xref()->ObjectAt(1), doc.GetRoot()->Dictionary());
    EXPECT_EQ(doc.Xref()->ObjectAt(2), doc.GetInfo()->Dictionary());
    EXPECT_EQ(doc.Xref()->ObjectAt(3), doc.PageTree());
    EXPECT_EQ(doc.Xref()->ObjectAt(4), doc.GetCanvas()->GetPage());
    EXPECT_EQ(doc.Xref()->ObjectAt(5), doc.GetCanvas()->Contents());
    EXPECT_EQ(static_cast<TPdfDictionary*>(doc.Xref()->ObjectAt(6))->TypeOf(), "Font");
    // A new page selects the default font at once, so its contents are not empty even when nothing
    // is drawn. These 10 bytes are the Length expected in the saved text.
    EXPECT_EQ(doc.GetCanvas()->Contents()->Data(), "/F0 10 Tf\n");
    EXPECT_NE(bytes.find("trailer\r\n<<\r\n/Size 7\r\n/Root 1 0 R\r\n/Info 2 0 R\r\n>>"), std::string::npos);
    EXPECT_NE(bytes.find("5 0 obj\r\n<<\r\n/Length 10\r\n/Filter []\r\n>>\r\nstream\r\n/F0 10 Tf\n\nendstream"),
              std::string::npos);
}

// The outline root follows the catalog directly, so later objects shift by one: info is 3, the
// page tree 4, the page 5, its contents 6 and the font 7.
TEST_F(DocFixture, OutlinesTakeObjectTwo)
{
    start(true);
    doc.AddPage();
    const SavedPdf saved = saveChecked(doc, "outlines");
    EXPECT_CHECK(saved.check);
    const std::string& bytes = saved.bytes;
    EXPECT_EQ(doc.Xref()->EntryCount(), 8);
    EXPECT_EQ(doc.Xref()->ObjectAt(2), doc.GetOutlineRoot()->Dictionary());
    EXPECT_EQ(objectText(1), dict({"/Type /Catalog", "/Outlines 2 0 R", "/Pages 4 0 R"}));
    EXPECT_EQ(objectText(2), dict({"/Type /Outlines", "/Count 0"}));
    EXPECT_EQ(doc.Xref()->ObjectAt(3), doc.GetInfo()->Dictionary());
    EXPECT_EQ(doc.Xref()->ObjectAt(4), doc.PageTree());
    EXPECT_NE(bytes.find("/Font <<\r\n/F0 7 0 R\r\n>>"), std::string::npos);
}

// A second page adds two objects, the page and its contents, and reuses font object 6. The table
// therefore grows from 7 entries to 9.
TEST_F(DocFixture, SecondPageSharesTheFont)
{
    start();
    doc.AddPage();
    doc.AddPage();
    EXPECT_CHECK(saveChecked(doc, "two-pages").check);
    EXPECT_EQ(doc.Xref()->EntryCount(), 9);
    EXPECT_EQ(objectText(3), dict({"/Type /Pages", "/Kids [4 0 R 7 0 R ]", "/Count 2"}));
    for (const int page : {4, 7}) {
        const std::string text = objectText(page);
        EXPECT_NE(text.find("/Font <<\r\n/F0 6 0 R\r\n>>"), std::string::npos) << text;
        EXPECT_EQ(text.find("_Font"), std::string::npos);
    }
    EXPECT_EQ(static_cast<TPdfStream*>(doc.Xref()->ObjectAt(8))->Data(), "/F0 10 Tf\n");
    // The first page keeps its text state in hidden entries.
    auto* first = static_cast<TPdfDictionary*>(doc.Xref()->ObjectAt(4));
    ASSERT_NE(first->LookupName("_Font"), nullptr);
    // The page remembers the name used to ask for the font, not the Helvetica written in the font
    // object.
    EXPECT_EQ(first->LookupName("_Font")->Value(), "Arial");
    EXPECT_EQ(first->LookupReal("_Font_Size")->Value(), 10.0);
    EXPECT_EQ(first->LookupNumber("_HScalling")->Value(), 100);
}

// Setting the page mode again changes the value in its place, so PageMode stays ahead of
// PageLayout. A plain Put on a dictionary would have moved the key to the end.
TEST_F(DocFixture, CatalogKeyOrder)
{
    start();
    TPdfCatalog* root = doc.GetRoot();
    root->SetPageMode(TPdfPageMode::pmUseOutlines);
    root->SetPageLayout(TPdfPageLayout::plTwoColumnRight);
    root->SetPageMode(TPdfPageMode::pmFullScreen);
    EXPECT_EQ(objectText(1), dict({"/Type /Catalog", "/Pages 3 0 R", "/PageMode /FullScreen",
                                   "/PageLayout /TwoColumnRight"}));

    root->SetNonFullScreenPageMode(TPdfPageMode::pmUseThumbs);
    root->SetViewerPreference({TPdfViewerPreference::vpHideMenubar, TPdfViewerPreference::vpCenterWindow});
    EXPECT_EQ(doc.GetRoot()->Dictionary()->LookupDictionary("ViewerPreferences")->ElementCount(), 3);
    PdfMemoryStream out;
    doc.GetRoot()->Dictionary()->LookupDictionary("ViewerPreferences")->WriteTo(out);
    EXPECT_EQ(out.bytes(), dict({"/NonFullScreenPageMode /UseThumbs", "/HideMenubar true", "/CenterWindow true"}));
    // The empty set takes out both flags and pmUseNone takes out the mode entry, but the
    // dictionary itself stays, with no elements.
    root->SetViewerPreference({});
    root->SetNonFullScreenPageMode(TPdfPageMode::pmUseNone);
    EXPECT_EQ(doc.GetRoot()->Dictionary()->LookupDictionary("ViewerPreferences")->ElementCount(), 0);
    doc.AddPage();
    EXPECT_CHECK(saveChecked(doc, "catalog").check);
}

// An empty set of preferences creates no dictionary, while pmFullScreen creates one without adding
// a mode entry. The key can therefore be present with nothing in it.
TEST_F(DocFixture, FullScreenNonFullScreenModeMakesEmptyPreferences)
{
    start();
    doc.GetRoot()->SetViewerPreference({});
    EXPECT_EQ(doc.GetRoot()->Dictionary()->Lookup("ViewerPreferences"), nullptr);
    doc.GetRoot()->SetNonFullScreenPageMode(TPdfPageMode::pmFullScreen);
    EXPECT_EQ(objectText(1), dict({"/Type /Catalog", "/Pages 3 0 R", "/ViewerPreferences <<\r\n>>"}));
}

// Checks clock readings as well as bytes: the creation date takes second 0 and each save takes one
// reading for the modification date, giving seconds 1 and 2. An extra reading before or during a
// save would change the expected dates.
TEST_F(DocFixture, TwoSavesDifferOnlyInModDate)
{
    int second = 0;
    doc.setClock([&] { return PdfDateTime{2024, 1, 31, 12, 0, second++}; });
    doc.StartDocument();
    doc.AddPage();
    const SavedPdf firstSave = saveChecked(doc, "save-1");
    const SavedPdf secondSave = saveChecked(doc, "save-2");
    EXPECT_CHECK(firstSave.check);
    EXPECT_CHECK(secondSave.check);
    const std::string& first = firstSave.bytes;
    const std::string& again = secondSave.bytes;
    ASSERT_EQ(first.size(), again.size());
    EXPECT_NE(first.find("/CreationDate (D:20240131120000)"), std::string::npos);
    EXPECT_NE(first.find("/ModDate (D:20240131120001)"), std::string::npos);
    EXPECT_NE(again.find("/ModDate (D:20240131120002)"), std::string::npos);
    std::size_t differences = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
        differences += first[i] != again[i];
    EXPECT_EQ(differences, 1u);  // the last digit of the second
}

// A save into a stream that already holds a document replaces it. Appending would double the size,
// and the table offsets would no longer count from the start of the stream.
TEST_F(DocFixture, SavingIntoOneStreamTwiceKeepsOneFile)
{
    start();
    doc.AddPage();
    PdfMemoryStream out;
    doc.SaveToStream(out);
    const std::string first = out.bytes();
    doc.SaveToStream(out);
    EXPECT_EQ(out.bytes().size(), first.size());
    EXPECT_EQ(out.bytes().substr(0, 11), "%PDF-1.2 \r\n");
}

// Both saves see the same fixed time, so their modification dates agree and the bytes can be
// compared directly.
TEST_F(DocFixture, FileStreamWritesTheSameBytes)
{
    start();
    doc.AddPage();
    PdfMemoryStream memory;
    doc.SaveToStream(memory);
    const TempFolder folder;
    const std::string file = folder.file("out.pdf");
    {
        PdfFileStream out(file);
        doc.SaveToStream(out);
        out.close();
    }
    EXPECT_TRUE(readFile(file) == memory.bytes());
    EXPECT_CHECK(checkPdfFile(file));
    EXPECT_THROW(PdfFileStream("/nonexistent-folder/x.pdf"), EFCreateError);
}

// Sets offsets by hand to see the line forms without saving. 1234567 is padded to ten digits,
// while an eleven-digit offset is written in full, which makes that line one byte longer. Object 3
// has not been saved yet and shows zero.
TEST_F(DocFixture, XrefLineForms)
{
    start();
    TPdfXref& xref = *doc.Xref();
    xref.EntryAt(1).ByteOffset = 1234567;
    xref.EntryAt(2).ByteOffset = 12345678901LL;
    PdfMemoryStream out;
    xref.WriteTo(out);
    EXPECT_EQ(out.bytes(), "xref\r\n0 4\r\n"
                           "0000000000 65535 f\r\n"
                           "0001234567 00000 n\r\n"
                           "12345678901 00000 n\r\n"
                           "0000000000 00000 n\r\n");
}

TEST_F(DocFixture, AddImageFailures)
{
    start();
    doc.AddPage();
    doc.AddImage("Img1", jpegXObject(doc.Xref(), "x", 1, 1));
    const int entries = doc.Xref()->EntryCount();
    // The name is checked before the image is registered, so the table does not grow.
    // RegisterXObject does it the other way round, as the next test shows.
    EXPECT_CHECK(expectError<Exception>([&] { doc.AddImage("Img1", jpegXObject(doc.Xref(), "y", 1, 1)); },
                                        "AddImage --the image named Img1 is already exists.."));
    EXPECT_EQ(doc.Xref()->EntryCount(), entries);

    // The same image object again, under a second name.
    TPdfStream* registered = doc.FindXObject("Img1");
    // The document already owns this object, so the refusal has to let go of the pointer without
    // deleting it; the table goes on pointing to it.
    EXPECT_CHECK(expectError<EPdfInvalidOperation>(
        [&] { doc.AddImage("Img2", std::unique_ptr<TPdfObject>(registered)); }, "AddObject --wrong object type."));
    EXPECT_EQ(doc.FindXObject("Img2"), nullptr);

    // A Form is a proper XObject but not an image, so it must be refused by its subtype.
    auto notImage = std::make_unique<TPdfXObject>(doc.Xref());
    notImage->Attributes().Put("Type", std::make_unique<TPdfName>("XObject"));
    notImage->Attributes().Put("Subtype", std::make_unique<TPdfName>("Form"));
    for (auto* candidate : {notImage.release(), static_cast<TPdfXObject*>(nullptr)})
        EXPECT_CHECK(expectError<Exception>([&] { doc.AddImage("Img3", std::unique_ptr<TPdfObject>(candidate)); },
                                            "AddImage --the image is not valid TPdfImage.."));
    EXPECT_EQ(doc.Xref()->EntryCount(), entries);
}

TEST_F(DocFixture, RegisterXObjectRules)
{
    start();
    doc.AddPage();
    const auto refused = [&](std::unique_ptr<TPdfObject> object, const std::string& name, const char* message) {
        return expectError<EPdfInvalidValue>([&] { doc.RegisterXObject(std::move(object), name); }, message);
    };
    EXPECT_CHECK(refused(nullptr, "A", "RegisterXObject --AObject is null"));
    EXPECT_CHECK(refused(std::make_unique<TPdfStream>(doc.Xref()), "A", "RegisterXObject --not XObject"));

    doc.RegisterXObject(jpegXObject(doc.Xref(), "a", 1, 1), "A");
    // Counted once "A" is in, so the one extra entry below is due to the duplicate alone.
    const int entries = doc.Xref()->EntryCount();
    // A duplicate name fails after registering, so the object stays in the file.
    EXPECT_CHECK(refused(jpegXObject(doc.Xref(), "b", 1, 1), "A", "RegisterXObject --dupulicate name: A"));
    EXPECT_EQ(doc.Xref()->EntryCount(), entries + 1);
    // An object that already has a name is registered but not listed.
    auto named = jpegXObject(doc.Xref(), "c", 1, 1);
    named->Attributes().Put("Name", std::make_unique<TPdfName>("Own"));
    doc.RegisterXObject(std::move(named), "B");
    EXPECT_EQ(doc.FindXObject("Own"), nullptr);
    EXPECT_EQ(doc.FindXObject("B"), nullptr);
    EXPECT_NE(doc.FindXObject("A"), nullptr);
}

// Walks one document through its states. Before StartDocument each call fails with its own
// message. After it, with no page added, saving is still refused, and so is the outline root
// because UseOutlines was left off.
TEST(PdfDocErrors, MessagesWithoutOpenDocument)
{
    TPdfDoc doc;
    const auto expect = [](auto call, const char* message) {
        EXPECT_CHECK(expectError<EPdfInvalidOperation>(call, message));
    };
    PdfMemoryStream out;
    expect([&] { doc.GetCanvas(); }, "GetCanvas --Document is null");
    expect([&] { doc.GetInfo(); }, "GetInfo --this method can not use this state..");
    expect([&] { doc.GetRoot(); }, "GetRoot --this method can not use this state..");
    expect([&] { doc.GetOutlineRoot(); }, "GetOutlineRoot --document is null..");
    expect([&] { doc.AddPage(); }, "AddPage --current pages null.");
    expect([&] { doc.GetFont("Arial"); }, "GetFont --document is null.");
    expect([&] { doc.SaveToStream(out); }, "SaveToStream --there is no document to save.");
    doc.StartDocument();
    expect([&] { doc.GetOutlineRoot(); }, "GetOutlineRoot --not use outline mode..");
    expect([&] { doc.SaveToStream(out); }, "SaveToStream --there is no document to save.");
    // A refused save must fail before it writes anything, even the header line.
    EXPECT_EQ(out.position(), 0);
    EXPECT_CHECK(expectError<Exception>([&] { doc.CreateFont("Helvetica"); }, "CreateFont --InvalidFontName:Helvetica"));
    EXPECT_CHECK(expectError<Exception>([] { TPdfOutlineEntry entry(static_cast<TPdfOutlineEntry*>(nullptr)); },
                                        "CreateEntry --invalid parent."));
}

// The second StartDocument drops the first document with its page, so saving fails until a page is
// added again. The count of 7 is that of a fresh one-page document; objects left over from the
// first would raise it.
TEST(PdfDocLifecycle, StartingAgainForgetsThePage)
{
    TPdfDoc doc;
    doc.setClock(fixedTime);
    doc.StartDocument();
    doc.AddPage();
    doc.StartDocument();
    PdfMemoryStream out;
    EXPECT_THROW(doc.SaveToStream(out), EPdfInvalidOperation);
    doc.AddPage();
    doc.SaveToStream(out);
    EXPECT_EQ(doc.Xref()->EntryCount(), 7);
    doc.ReleaseDocument();
    EXPECT_FALSE(doc.IsOpen());
    EXPECT_THROW(doc.GetCanvas(), EPdfInvalidOperation);
}
