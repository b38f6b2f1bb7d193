/*
 * Checks how PDF objects turn into bytes and how the containers that hold them behave. Tables of
 * FormCase and CoordinateCase feed two parameterised suites for written forms and coordinate
 * rounding; the tests after them cover dates, registration, dictionaries, arrays, error messages
 * and number formatting. A registered object is written as a reference inside others and in full
 * by WriteIndirect. Containers share it through placeholders, which need a TPdfXref to resolve.
 */
#include "common/Errors.h"
#include "pdf/PdfFormat.h"
#include "pdf/PdfTypes.h"
#include "pdf/PdfXref.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/PdfTestDocuments.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <functional>

namespace {

struct FormCase {
    const char* label;
    // A factory and not an object, because gtest copies its parameters and a unique_ptr cannot be
    // copied.
    std::function<std::unique_ptr<TPdfObject>()> make;
    std::string expected;
};

// Lets gtest print the label in a failure message instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FormCase& c) { return out << c.label; }

// Copies the arguments into the closure, so it can run after the table is built, and more than
// once, with a new object each time.
template <class T, class... Args>
std::function<std::unique_ptr<TPdfObject>()> make(Args... args)
{
    return [=] { return std::unique_ptr<TPdfObject>(std::make_unique<T>(args...)); };
}

// Relies on a new TPdfStream already having a Filter array to append to. The filters are just
// names here; the data is stored as given.
std::unique_ptr<TPdfObject> streamWithFilters(std::initializer_list<const char*> filters, std::string data)
{
    auto stream = std::make_unique<TPdfStream>();
    for (const char* filter : filters)
        stream->Attributes().LookupArray("Filter")->Append(std::make_unique<TPdfName>(filter));
    stream->Data() = std::move(data);
    return stream;
}

class ObjectForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(ObjectForms, WritesItsBytes)
{
    auto object = GetParam().make();
    EXPECT_EQ(written(*object), GetParam().expected);
}

// Reals keep up to 15 significant digits, so 0.1 + 0.2 gives 0.3, and negative zero loses its
// sign. In names, blanks, delimiters, # and bytes outside printable ASCII become # and two hex
// digits, while ~ and ! stay. In text, parentheses, backslashes and some control characters are
// escaped and other bytes go out raw. Writing a stream drops one FlateDecode: a pair leaves one,
// and DCTDecode remains.
INSTANTIATE_TEST_SUITE_P(
    Values, ObjectForms,
    ::testing::Values(
        FormCase{"null", make<TPdfNull>(), "null"},
        FormCase{"true", make<TPdfBoolean>(true), "true"},
        FormCase{"false", make<TPdfBoolean>(false), "false"},
        FormCase{"number", make<TPdfNumber>(1234), "1234"},
        FormCase{"negative number", make<TPdfNumber>(-5), "-5"},
        FormCase{"zero", make<TPdfNumber>(), "0"},
        FormCase{"int32 minimum", make<TPdfNumber>(INT32_MIN), "-2147483648"},
        FormCase{"real whole", make<TPdfReal>(2.0), "2"},
        FormCase{"real half", make<TPdfReal>(0.5), "0.5"},
        FormCase{"real negative", make<TPdfReal>(-1.25), "-1.25"},
        FormCase{"real 15 digits", make<TPdfReal>(0.1 + 0.2), "0.3"},
        FormCase{"real third", make<TPdfReal>(1.0 / 3.0), "0.333333333333333"},
        FormCase{"real small", make<TPdfReal>(0.0001), "0.0001"},
        FormCase{"real large", make<TPdfReal>(123456789012345.0), "123456789012345"},
        FormCase{"real negative zero", make<TPdfReal>(-0.0), "0"},
        FormCase{"name", make<TPdfName>("Catalog"), "/Catalog"},
        FormCase{"name blank", make<TPdfName>("A B"), "/A#20B"},
        FormCase{"name hash", make<TPdfName>("a#b"), "/a#23b"},
        FormCase{"name high byte", make<TPdfName>("\xE9"), "/#E9"},
        FormCase{"name empty", make<TPdfName>(""), "/"},
        FormCase{"name delimiters", make<TPdfName>("%()/<>[]{}~!"), "/#25#28#29#2F#3C#3E#5B#5D#7B#7D~!"},
        FormCase{"name controls", make<TPdfName>(std::string("\x01\x7F", 2)), "/#01#7F"},
        FormCase{"text", make<TPdfText>("Hello"), "(Hello)"},
        FormCase{"text parentheses", make<TPdfText>("a(b)"), "(a\\(b\\))"},
        FormCase{"text CR LF", make<TPdfText>("a\r\nb"), "(a\\r\\nb)"},
        FormCase{"text escapes", make<TPdfText>("\\\t\b\f"), "(\\\\\\t\\b\\f)"},
        FormCase{"text other bytes", make<TPdfText>(std::string("\xE9\x01\x80", 3)),
                 std::string("(\xE9\x01\x80)", 5)},
        FormCase{"text empty", make<TPdfText>(""), "()"},
        FormCase{"empty array", make<TPdfArray>(), "[]"},
        FormCase{"array of one", [] { return std::unique_ptr<TPdfObject>(new TPdfArray(nullptr, {5})); }, "[5 ]"},
        FormCase{"array of four", [] { return std::unique_ptr<TPdfObject>(new TPdfArray(nullptr, {0, 0, 596, 842})); },
                 "[0 0 596 842 ]"},
        FormCase{"empty dictionary", make<TPdfDictionary>(), "<<\r\n>>"},
        FormCase{"nested dictionary",
                 [] {
                     auto outer = std::make_unique<TPdfDictionary>();
                     outer->Put("A", std::make_unique<TPdfNumber>(1));
                     // Put returns a plain pointer to the stored object, so the inner dictionary
                     // can still be filled after the outer one owns it.
                     auto* inner = outer->Put("In", std::make_unique<TPdfDictionary>());
                     inner->Put("B B", std::make_unique<TPdfName>("x"));
                     return std::unique_ptr<TPdfObject>(std::move(outer));
                 },
                 "<<\r\n/A 1\r\n/In <<\r\n/B#20B /x\r\n>>\r\n>>"},
        FormCase{"hidden elements only",
                 [] {
                     auto d = std::make_unique<TPdfDictionary>();
                     // A hidden element is stored but skipped on writing, which leaves the text of
                     // an empty dictionary.
                     d->PutHidden("Secret", std::make_unique<TPdfNumber>(1));
                     return std::unique_ptr<TPdfObject>(std::move(d));
                 },
                 "<<\r\n>>"},
        FormCase{"binary", [] {
                     auto b = std::make_unique<TPdfBinary>();
                     // Binary data goes out unchanged, so it has to contain its own brackets.
                     b->Data() = "<00 FF >";
                     return std::unique_ptr<TPdfObject>(std::move(b));
                 }, "<00 FF >"},
        FormCase{"empty stream", [] { return streamWithFilters({}, ""); },
                 "<<\r\n/Length 0\r\n/Filter []\r\n>>\r\nstream\r\n\nendstream"},
        FormCase{"stream data", [] { return streamWithFilters({}, "abc"); },
                 "<<\r\n/Length 3\r\n/Filter []\r\n>>\r\nstream\r\nabc\nendstream"},
        FormCase{"stream loses FlateDecode", [] { return streamWithFilters({"FlateDecode", "DCTDecode"}, "xy"); },
                 "<<\r\n/Length 2\r\n/Filter [/DCTDecode ]\r\n>>\r\nstream\r\nxy\nendstream"},
        FormCase{"stream keeps second FlateDecode", [] { return streamWithFilters({"FlateDecode", "FlateDecode"}, ""); },
                 "<<\r\n/Length 0\r\n/Filter [/FlateDecode ]\r\n>>\r\nstream\r\n\nendstream"},
        FormCase{"placeholder", [] { return std::unique_ptr<TPdfObject>(TPdfVirtualObject::CreateVirtual(5)); },
                 "5 0 R"}),
    [](const ::testing::TestParamInfo<FormCase>& info) {
        // Labels hold blanks, which gtest does not allow in test names. Two labels that differ
        // only in such characters would give the same name, which gtest rejects.
        std::string name;
        for (const char* c = info.param.label; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

struct CoordinateCase {
    float value;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const CoordinateCase& c) { return out << c.value; }

class Coordinates : public ::testing::TestWithParam<CoordinateCase> {};

TEST_P(Coordinates, RoundToHundredths)
{
    EXPECT_EQ(FormatCoordinate(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, Coordinates,
                         ::testing::Values(CoordinateCase{10, "10"}, CoordinateCase{12.345f, "12.35"},
                                           CoordinateCase{0.5f, "0.5"}, CoordinateCase{596, "596"},
                                           CoordinateCase{-1.234f, "-1.22"}, CoordinateCase{-0.004f, "0"},
                                           CoordinateCase{20.25f, "20.25"}, CoordinateCase{217.5f, "217.5"},
                                           CoordinateCase{0.004f, "0"}, CoordinateCase{-2.5f, "-2.49"},
                                           CoordinateCase{0.125f, "0.13"}, CoordinateCase{1e6f, "1000000"}));

}

TEST(PdfDate, TextFromTheClock)
{
    EXPECT_EQ(PdfDateText(fixedTime), "D:20240131120000");
    EXPECT_EQ(PdfDateText([] { return PdfDateTime{2024, 1, 31, 23, 59, 59}; }), "D:20240131235959");
    // The year is padded to four digits and the other fields to two, so the text keeps its length.
    EXPECT_EQ(PdfDateText([] { return PdfDateTime{999, 2, 3, 4, 5, 6}; }), "D:09990203040506");
    // With no clock passed the result is not known in advance, so only its shape is checked: "D:"
    // and 14 digits make 16 characters.
    const std::string now = PdfDateText();
    ASSERT_EQ(now.size(), 16u);
    EXPECT_EQ(now.substr(0, 2), "D:");
    EXPECT_EQ(now.find_first_not_of("0123456789", 2), std::string::npos);
}

TEST(PdfObjects, IndirectAndReferenceForms)
{
    TPdfXref xref;
    // Entry 0 is reserved, so added objects are numbered from 1. The table keeps ownership and
    // hands back a plain pointer.
    auto* name = xref.add(std::make_unique<TPdfName>("Catalog"));
    auto* other = xref.add(std::make_unique<TPdfNumber>(7));
    EXPECT_EQ(name->ObjectNumber(), 1);
    EXPECT_EQ(name->ObjectKind(), PdfObjectKind::okIndirect);
    PdfMemoryStream out;
    other->WriteIndirect(out);
    EXPECT_EQ(out.bytes(), "2 0 obj\r\n7\r\nendobj\r\n");
    EXPECT_EQ(written(*name), "1 0 R");

    // An object without a number has no indirect form to write. Number 0 stands for that state, so
    // assigning it leaves the object direct.
    TPdfNumber direct(3);
    EXPECT_CHECK(expectError<EPdfInvalidOperation>([&] { direct.WriteIndirect(out); },
                                                   "internal error wrong object type"));
    direct.AssignNumber(0);
    EXPECT_EQ(direct.ObjectKind(), PdfObjectKind::okDirect);
}

TEST(PdfObjects, SharedReferenceIsFreedOnce)
{
    TPdfXref xref;
    // The table owns this object. Put and Append store a placeholder when given a reference, so
    // destroying the containers at the end of the block must leave the object alive.
    auto* shared = xref.add(std::make_unique<TPdfDictionary>(&xref));
    {
        TPdfDictionary first(&xref);
        TPdfDictionary second;
        first.Put("A", *shared);
        second.Put("A", *shared);
        EXPECT_EQ(written(first), "<<\r\n/A 1 0 R\r\n>>");
        EXPECT_EQ(written(second), "<<\r\n/A 1 0 R\r\n>>");
        EXPECT_EQ(first.Lookup("A"), shared);
        // Without a registry the placeholder cannot be resolved.
        EXPECT_EQ(second.Lookup("A"), nullptr);
        TPdfArray array(&xref);
        array.Append(*shared);
        array.Append(*shared);
        EXPECT_EQ(written(array), "[1 0 R 1 0 R ]");
        EXPECT_EQ(array.ItemAt(1), shared);
        EXPECT_EQ(TPdfArray().Append(TPdfVirtualObject::CreateVirtual(4))->ObjectKind(), PdfObjectKind::okVirtual);
    }
    EXPECT_EQ(xref.ObjectAt(1), shared);
    EXPECT_EQ(shared->TypeOf(), "");
}

// Putting an existing key drops the old element and adds the new one last, so the output order
// follows the latest Put. Keys are compared with their case.
TEST(PdfObjects, DictionaryPutMovesKeyToTheEnd)
{
    TPdfDictionary d;
    d.Put("Type", std::make_unique<TPdfName>("A"));
    d.Put("Other", std::make_unique<TPdfNumber>(1));
    d.Put("Type", std::make_unique<TPdfName>("B"));
    EXPECT_EQ(d.ElementCount(), 2);
    EXPECT_EQ(written(d), "<<\r\n/Other 1\r\n/Type /B\r\n>>");
    EXPECT_EQ(d.TypeOf(), "B");
    EXPECT_EQ(d.Lookup("type"), nullptr);
    d.PutHidden("Hidden", std::make_unique<TPdfNumber>(2));
    EXPECT_EQ(d.LookupNumber("Hidden")->Value(), 2);
    // Hidden elements sit in the same list as visible ones, here at index 2 after Other and Type.
    EXPECT_TRUE(d.ElementAt(2).IsHidden());
    EXPECT_EQ(d.LookupName("Hidden"), nullptr);  // not a name
    d.Delete("Other");
    // Deleting an absent key does nothing.
    d.Delete("Absent");
    EXPECT_EQ(written(d), "<<\r\n/Type /B\r\n>>");
}

// Finding returns the first match, and removing takes out one match per call. Two equal names
// therefore need two removals, and the third call returns false.
TEST(PdfObjects, ArrayNameEntries)
{
    TPdfArray a;
    a.Append(std::make_unique<TPdfNumber>(1));
    a.Append(std::make_unique<TPdfName>("X"));
    a.Append(std::make_unique<TPdfName>("X"));
    EXPECT_EQ(a.FindNameEntry("X"), a.ItemAt(1));
    EXPECT_EQ(a.FindNameEntry("x"), nullptr);
    EXPECT_TRUE(a.RemoveNameEntry("X"));
    EXPECT_EQ(written(a), "[1 /X ]");
    EXPECT_TRUE(a.RemoveNameEntry("X"));
    EXPECT_FALSE(a.RemoveNameEntry("X"));
    EXPECT_EQ(a.Count(), 1);
}

TEST(PdfObjects, ErrorMessages)
{
    // An element must hold an object, so null is refused at construction.
    EXPECT_CHECK(expectError<EPdfInvalidValue>([] { TPdfDictionaryElement element("Key", nullptr, false); },
                                               "internal error. wrong object."));
    EXPECT_CHECK(expectError<Exception>([] { TPdfVirtualObject object; },
                                        "virtualObject must be create by CreateVirtual method."));
    TPdfXref xref;
    // The table already owns this number, so the refused AddObject must not delete it. The final
    // count of 2 is entry 0 and this one.
    auto* registered = xref.add(std::make_unique<TPdfNumber>(1));
    EXPECT_CHECK(expectError<EPdfInvalidOperation>(
        [&] { xref.AddObject(std::unique_ptr<TPdfObject>(registered)); }, "AddObject --wrong object type."));
    EXPECT_EQ(xref.EntryCount(), 2);
}

TEST(PdfNumbers, IgnoreTheSessionLocale)
{
    // Passing null only asks for the numeric locale and changes nothing. The block below runs only
    // in a French session; the formatting after it must give a decimal point in either case.
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (std::string(numeric).starts_with("fr")) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
        EXPECT_STREQ(buffer, "0,5");  // the French session is really in force
    }
    EXPECT_EQ(formatReal(0.5), "0.5");
    EXPECT_EQ(FormatCoordinate(217.5f), "217.5");
    TPdfReal real(12.25);
    EXPECT_EQ(written(real), "12.25");
}
