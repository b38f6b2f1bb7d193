#include "PdfTestSupport.h"

#include "common/Errors.h"

#include <gtest/gtest.h>

using namespace pdftest;

namespace {

std::string Body(int number, const std::string& value)
{
    return std::to_string(number) + " 0 obj\r\n" + value + "\r\nendobj\r\n";
}

std::string Dict(std::initializer_list<std::string> lines)
{
    std::string text = "<<\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text + ">>";
}

// A started document on the fixed clock.
struct DocFixture : ::testing::Test {
    TPdfDoc doc;
    void Start(bool outlines = false)
    {
        doc.setClock(FixedTime);
        doc.UseOutlines = outlines;
        doc.StartDocument();
    }
    std::string ObjectText(int number)
    {
        PdfMemoryStream out;
        doc.Xref()->ObjectAt(number)->WriteValue(out);
        return out.bytes();
    }
};

// An image XObject as the JPEG creator makes it.
std::unique_ptr<TPdfImage> JpegImage(TPdfXref* xref, const std::string& data, int width, int height)
{
    auto image = std::make_unique<TPdfImage>(xref);
    image->Data() = data;
    auto& attributes = image->Attributes();
    attributes.Put("Type", std::make_unique<TPdfName>("XObject"));
    attributes.Put("Subtype", std::make_unique<TPdfName>("Image"));
    attributes.Put("ColorSpace", std::make_unique<TPdfName>("DeviceRGB"));
    attributes.Put("Width", std::make_unique<TPdfNumber>(width));
    attributes.Put("Height", std::make_unique<TPdfNumber>(height));
    attributes.Put("BitsPerComponent", std::make_unique<TPdfNumber>(8));
    attributes.LookupArray("Filter")->Append(std::make_unique<TPdfName>("DCTDecode"));
    return image;
}

}

TEST_F(DocFixture, OneJpegPageByteForByte)
{
    // The image bytes: a real 100 x 50 JPEG padded to 1000 bytes, so that
    // the renderers can read the file too.
    const std::string jpeg = PadJpeg(MakeJpeg(100, 50, 30), 1000);
    ASSERT_EQ(jpeg.size(), 1000u);

    Start();
    TPdfCatalog* root = doc.GetRoot();
    root->SetPageMode(TPdfPageMode::pmUseNone);
    root->SetPageLayout(TPdfPageLayout::plSinglePage);
    TPdfInfo* info = doc.GetInfo();
    info->SetAuthor("");
    info->SetCreationDate();
    info->SetCreator("");
    info->SetKeywords("");
    info->SetModDate();
    info->SetSubject("");
    info->SetTitle("");
    doc.AddPage();
    doc.AddImage("Img1", JpegImage(doc.Xref(), jpeg, 100, 50));
    doc.GetCanvas()->DrawXObject("Img1", 10, 20, 100, 50);

    const std::string bytes = SaveChecked(doc, "one-jpeg-page", {jpeg});

    const std::string date = "(D:20240131120000)";
    const std::vector<std::string> bodies = {
        Body(1, Dict({"/Type /Catalog", "/Pages 3 0 R", "/PageMode /UseNone", "/PageLayout /SinglePage"})),
        Body(2, Dict({"/Producer (Marevint version 0.9)", "/Author ()", "/CreationDate " + date, "/Creator ()",
                      "/Keywords ()", "/Subject ()", "/Title ()", "/ModDate " + date})),
        Body(3, Dict({"/Type /Pages", "/Kids [4 0 R ]", "/Count 1"})),
        Body(4, Dict({"/Type /Page", "/Parent 3 0 R", "/MediaBox [0 0 596 842 ]",
                      "/Resources " + Dict({"/Font " + Dict({"/F0 6 0 R"}), "/XObject " + Dict({"/Img1 7 0 R"}),
                                            "/ProcSet [/PDF /Text /ImageC ]"}),
                      "/Contents 5 0 R"})),
        Body(5, Dict({"/Length 43", "/Filter []"}) + "\r\nstream\r\n/F0 10 Tf\nq\n100 0 0 50 10 20 cm\n/Img1 Do\nQ\n" +
                    "\nendstream"),
        Body(6, Dict({"/Type /Font", "/Subtype /Type1", "/Encoding /WinAnsiEncoding", "/FirstChar 32",
                      "/LastChar 255", "/BaseFont /Helvetica", "/Name /F0"})),
        Body(7, Dict({"/Length 1000", "/Filter [/DCTDecode ]", "/Type /XObject", "/Subtype /Image",
                      "/ColorSpace /DeviceRGB", "/Width 100", "/Height 50", "/BitsPerComponent 8", "/Name /Img1"}) +
                    "\r\nstream\r\n" + jpeg + "\nendstream"),
    };
    std::string expected = "%PDF-1.2 \r\n";
    std::vector<std::size_t> offsets;
    for (const std::string& body : bodies) {
        offsets.push_back(expected.size());
        expected += body;
    }
    const std::size_t xrefAt = expected.size();
    expected += "xref\r\n0 8\r\n0000000000 65535 f\r\n";
    for (const std::size_t offset : offsets) {
        const std::string digits = std::to_string(offset);
        expected += std::string(10 - digits.size(), '0') + digits + " 00000 n\r\n";
    }
    expected += "trailer\r\n" + Dict({"/Size 8", "/Root 1 0 R", "/Info 2 0 R"}) + "\r\nstartxref\r\n2018\r\n%%EOF\r\n";

    EXPECT_EQ(offsets, (std::vector<std::size_t>{11, 111, 296, 361, 563, 675, 821}));
    EXPECT_EQ(xrefAt, 2018u);
    EXPECT_EQ(expected.size(), 2265u);
    EXPECT_EQ(bytes.size(), 2265u);
    EXPECT_TRUE(bytes == expected);
    for (std::size_t i = 0; i < offsets.size(); ++i)
        EXPECT_EQ(doc.Xref()->EntryAt(static_cast<int>(i + 1)).ByteOffset, static_cast<std::int64_t>(offsets[i]));
}

TEST_F(DocFixture, OnePageHoldsSixObjects)
{
    Start();
    doc.AddPage();
    const std::string bytes = SaveChecked(doc, "one-page");
    EXPECT_EQ(doc.Xref()->EntryCount(), 7);
    EXPECT_EQ(doc.Xref()->ObjectAt(1), doc.GetRoot()->Dictionary());
    EXPECT_EQ(doc.Xref()->ObjectAt(2), doc.GetInfo()->Dictionary());
    EXPECT_EQ(doc.Xref()->ObjectAt(3), doc.PageTree());
    EXPECT_EQ(doc.Xref()->ObjectAt(4), doc.GetCanvas()->GetPage());
    EXPECT_EQ(doc.Xref()->ObjectAt(5), doc.GetCanvas()->Contents());
    EXPECT_EQ(static_cast<TPdfDictionary*>(doc.Xref()->ObjectAt(6))->TypeOf(), "Font");
    EXPECT_EQ(doc.GetCanvas()->Contents()->Data(), "/F0 10 Tf\n");
    EXPECT_NE(bytes.find("trailer\r\n<<\r\n/Size 7\r\n/Root 1 0 R\r\n/Info 2 0 R\r\n>>"), std::string::npos);
    EXPECT_NE(bytes.find("5 0 obj\r\n<<\r\n/Length 10\r\n/Filter []\r\n>>\r\nstream\r\n/F0 10 Tf\n\nendstream"),
              std::string::npos);
}

TEST_F(DocFixture, OutlinesTakeObjectTwo)
{
    Start(true);
    doc.AddPage();
    const std::string bytes = SaveChecked(doc, "outlines");
    EXPECT_EQ(doc.Xref()->EntryCount(), 8);
    EXPECT_EQ(doc.Xref()->ObjectAt(2), doc.GetOutlineRoot()->Dictionary());
    EXPECT_EQ(ObjectText(1), Dict({"/Type /Catalog", "/Outlines 2 0 R", "/Pages 4 0 R"}));
    EXPECT_EQ(ObjectText(2), Dict({"/Type /Outlines", "/Count 0"}));
    EXPECT_EQ(doc.Xref()->ObjectAt(3), doc.GetInfo()->Dictionary());
    EXPECT_EQ(doc.Xref()->ObjectAt(4), doc.PageTree());
    EXPECT_NE(bytes.find("/Font <<\r\n/F0 7 0 R\r\n>>"), std::string::npos);
}

TEST_F(DocFixture, SecondPageSharesTheFont)
{
    Start();
    doc.AddPage();
    doc.AddPage();
    SaveChecked(doc, "two-pages");
    EXPECT_EQ(doc.Xref()->EntryCount(), 9);
    EXPECT_EQ(ObjectText(3), Dict({"/Type /Pages", "/Kids [4 0 R 7 0 R ]", "/Count 2"}));
    for (const int page : {4, 7}) {
        const std::string text = ObjectText(page);
        EXPECT_NE(text.find("/Font <<\r\n/F0 6 0 R\r\n>>"), std::string::npos) << text;
        EXPECT_EQ(text.find("_Font"), std::string::npos);
    }
    EXPECT_EQ(static_cast<TPdfStream*>(doc.Xref()->ObjectAt(8))->Data(), "/F0 10 Tf\n");
    // The first page keeps its text state in hidden entries.
    auto* first = static_cast<TPdfDictionary*>(doc.Xref()->ObjectAt(4));
    ASSERT_NE(first->LookupName("_Font"), nullptr);
    EXPECT_EQ(first->LookupName("_Font")->Value(), "Arial");
    EXPECT_EQ(first->LookupReal("_Font_Size")->Value(), 10.0);
    EXPECT_EQ(first->LookupNumber("_HScalling")->Value(), 100);
}

TEST_F(DocFixture, CatalogKeyOrder)
{
    Start();
    TPdfCatalog* root = doc.GetRoot();
    root->SetPageMode(TPdfPageMode::pmUseOutlines);
    root->SetPageLayout(TPdfPageLayout::plTwoColumnRight);
    root->SetPageMode(TPdfPageMode::pmFullScreen);
    EXPECT_EQ(ObjectText(1), Dict({"/Type /Catalog", "/Pages 3 0 R", "/PageMode /FullScreen",
                                   "/PageLayout /TwoColumnRight"}));

    root->SetNonFullScreenPageMode(TPdfPageMode::pmUseThumbs);
    root->SetViewerPreference({TPdfViewerPreference::vpHideMenubar, TPdfViewerPreference::vpCenterWindow});
    EXPECT_EQ(doc.GetRoot()->Dictionary()->LookupDictionary("ViewerPreferences")->ElementCount(), 3);
    PdfMemoryStream out;
    doc.GetRoot()->Dictionary()->LookupDictionary("ViewerPreferences")->WriteTo(out);
    EXPECT_EQ(out.bytes(), Dict({"/NonFullScreenPageMode /UseThumbs", "/HideMenubar true", "/CenterWindow true"}));
    root->SetViewerPreference({});
    root->SetNonFullScreenPageMode(TPdfPageMode::pmUseNone);
    EXPECT_EQ(doc.GetRoot()->Dictionary()->LookupDictionary("ViewerPreferences")->ElementCount(), 0);
    doc.AddPage();
    SaveChecked(doc, "catalog");
}

TEST_F(DocFixture, FullScreenNonFullScreenModeMakesEmptyPreferences)
{
    Start();
    doc.GetRoot()->SetViewerPreference({});
    EXPECT_EQ(doc.GetRoot()->Dictionary()->Lookup("ViewerPreferences"), nullptr);
    doc.GetRoot()->SetNonFullScreenPageMode(TPdfPageMode::pmFullScreen);
    EXPECT_EQ(ObjectText(1), Dict({"/Type /Catalog", "/Pages 3 0 R", "/ViewerPreferences <<\r\n>>"}));
}

TEST_F(DocFixture, TwoSavesDifferOnlyInModDate)
{
    int second = 0;
    doc.setClock([&] { return PdfDateTime{2024, 1, 31, 12, 0, second++}; });
    doc.StartDocument();
    doc.AddPage();
    const std::string first = SaveChecked(doc, "save-1");
    const std::string again = SaveChecked(doc, "save-2");
    ASSERT_EQ(first.size(), again.size());
    EXPECT_NE(first.find("/CreationDate (D:20240131120000)"), std::string::npos);
    EXPECT_NE(first.find("/ModDate (D:20240131120001)"), std::string::npos);
    EXPECT_NE(again.find("/ModDate (D:20240131120002)"), std::string::npos);
    std::size_t differences = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
        differences += first[i] != again[i];
    EXPECT_EQ(differences, 1u);  // the last digit of the second
}

TEST_F(DocFixture, SavingIntoOneStreamTwiceKeepsOneFile)
{
    Start();
    doc.AddPage();
    PdfMemoryStream out;
    doc.SaveToStream(out);
    const std::string first = out.bytes();
    doc.SaveToStream(out);
    EXPECT_EQ(out.bytes().size(), first.size());
    EXPECT_EQ(out.bytes().substr(0, 11), "%PDF-1.2 \r\n");
}

TEST_F(DocFixture, FileStreamWritesTheSameBytes)
{
    Start();
    doc.AddPage();
    PdfMemoryStream memory;
    doc.SaveToStream(memory);
    const auto file = TestFolder("file-stream") / "out.pdf";
    {
        PdfFileStream out(file.string());
        doc.SaveToStream(out);
        out.close();
    }
    EXPECT_TRUE(ReadFile(file) == memory.bytes());
    CheckWithOutsideTools(file);
    EXPECT_THROW(PdfFileStream("/nonexistent-folder/x.pdf"), EFCreateError);
}

TEST_F(DocFixture, XrefLineForms)
{
    Start();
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
    Start();
    doc.AddPage();
    doc.AddImage("Img1", JpegImage(doc.Xref(), "x", 1, 1));
    const int entries = doc.Xref()->EntryCount();
    try {
        doc.AddImage("Img1", JpegImage(doc.Xref(), "y", 1, 1));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "AddImage --the image named Img1 is already exists..");
    }
    EXPECT_EQ(doc.Xref()->EntryCount(), entries);

    // The same image object again, under a second name.
    TPdfStream* registered = doc.FindXObject("Img1");
    try {
        doc.AddImage("Img2", std::unique_ptr<TPdfObject>(registered));
        FAIL();
    } catch (const EPdfInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "AddObject --wrong object type.");
    }
    EXPECT_EQ(doc.FindXObject("Img2"), nullptr);

    auto notImage = std::make_unique<TPdfXObject>(doc.Xref());
    notImage->Attributes().Put("Type", std::make_unique<TPdfName>("XObject"));
    notImage->Attributes().Put("Subtype", std::make_unique<TPdfName>("Form"));
    for (auto* candidate : {notImage.release(), static_cast<TPdfXObject*>(nullptr)}) {
        try {
            doc.AddImage("Img3", std::unique_ptr<TPdfObject>(candidate));
            FAIL();
        } catch (const EPdfInvalidOperation&) {
            FAIL();
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "AddImage --the image is not valid TPdfImage..");
        }
    }
    EXPECT_EQ(doc.Xref()->EntryCount(), entries);
}

TEST_F(DocFixture, RegisterXObjectRules)
{
    Start();
    doc.AddPage();
    auto expectError = [&](std::unique_ptr<TPdfObject> object, const std::string& name, const char* message) {
        try {
            doc.RegisterXObject(std::move(object), name);
            ADD_FAILURE() << message;
        } catch (const EPdfInvalidValue& e) {
            EXPECT_STREQ(e.what(), message);
        }
    };
    expectError(nullptr, "A", "RegisterXObject --AObject is null");
    expectError(std::make_unique<TPdfStream>(doc.Xref()), "A", "RegisterXObject --not XObject");

    doc.RegisterXObject(JpegImage(doc.Xref(), "a", 1, 1), "A");
    const int entries = doc.Xref()->EntryCount();
    // A duplicate name fails after registering, so the object stays in the file.
    expectError(JpegImage(doc.Xref(), "b", 1, 1), "A", "RegisterXObject --dupulicate name: A");
    EXPECT_EQ(doc.Xref()->EntryCount(), entries + 1);
    // An object that already has a name is registered but not listed.
    auto named = JpegImage(doc.Xref(), "c", 1, 1);
    named->Attributes().Put("Name", std::make_unique<TPdfName>("Own"));
    doc.RegisterXObject(std::move(named), "B");
    EXPECT_EQ(doc.FindXObject("Own"), nullptr);
    EXPECT_EQ(doc.FindXObject("B"), nullptr);
    EXPECT_NE(doc.FindXObject("A"), nullptr);
}

TEST(PdfDocErrors, MessagesWithoutOpenDocument)
{
    TPdfDoc doc;
    const auto expect = [](auto call, const char* message) {
        try {
            call();
            ADD_FAILURE() << message;
        } catch (const EPdfInvalidOperation& e) {
            EXPECT_STREQ(e.what(), message);
        }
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
    EXPECT_EQ(out.position(), 0);
    try {
        doc.CreateFont("Helvetica");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "CreateFont --InvalidFontName:Helvetica");
    }
    try {
        TPdfOutlineEntry entry(static_cast<TPdfOutlineEntry*>(nullptr));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "CreateEntry --invalid parent.");
    }
}

TEST(PdfDocLifecycle, StartingAgainForgetsThePage)
{
    TPdfDoc doc;
    doc.setClock(FixedTime);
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
