/*
 * Turns report pages into a PDF file and converts between day-count dates and calendar parts.
 * BeginDoc copies the stored properties into a new document, Print adds one PDF page per call and
 * draws the report page through the shared canvas object, and EndDoc writes the file and closes
 * the document. Print and EndDoc need doc_ to be set, while the setters that call requireClosed
 * need it to be null. The outline root pointer only borrows from the document, so BeginDoc and
 * EndDoc clear it before dropping the document.
 */
#include "pdf/report/PReport.h"

#include "common/Errors.h"
#include "pdf/PdfDoc.h"
#include "pdf/PdfOutput.h"
#include "pdf/report/PRPanels.h"

#include <cmath>
#include <ctime>

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(int y, int m, int d)
{
    // Years are counted from March, so the leap day falls at the end and January and February
    // belong to the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    // Day of that year, 0 for 1 March; 30 December gives (153 * 9 + 2) / 5 + 29 = 304.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1899-12-30, era 4 and doe 109511 give 584388 + 109511 - 719468 = -25569.
    return era * 146097 + doe - 719468;
}

// 1899-12-30 is day -25569 from 1970-01-01.
constexpr long long kDateTimeEpoch = -25569;

}  // namespace

DateTime dateTimeFromParts(const PdfDateTime& p)
{
    const long long days = daysFromCivil(p.year, p.month, p.day) - kDateTimeEpoch;
    return static_cast<double>(days) + (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

PdfDateTime dateTimeToParts(DateTime value)
{
    // Flooring keeps the time of day positive for negative values: -0.25 is 18:00 on 1899-12-29.
    const double whole = std::floor(value);
    long long seconds = std::llround((value - whole) * 86400.0);
    long long days = static_cast<long long>(whole) + kDateTimeEpoch;
    // Rounding can reach a full day: a fraction of 0.999999 rounds to 86400 seconds and becomes
    // midnight of the next day.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    // Civil date from days since 1970-01-01.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const int doe = static_cast<int>(days - era * 146097);
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March, so 10 and 11 are January and February, for which the year goes
    // up by one below.
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp + (mp < 10 ? 3 : -9);
    const int y = static_cast<int>(yoe + era * 400) + (m <= 2);
    return {y, m, d, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
            static_cast<int>(seconds % 60)};
}

DateTime localDateTimeNow()
{
    return dateTimeFromParts(localNow());
}

TPROutlineRoot* TPROutlineRoot::attachTo(TPdfOutlineRoot* root)
{
    auto* front = new TPROutlineRoot(root);
    root->Reference.reset(front);
    return front;
}

TPReport::TPReport() : creationDate_(localDateTimeNow()), canvas_(std::make_unique<TPRCanvas>()) {}

// Defined here, where TPdfDoc is a complete type, as unique_ptr needs to delete it.
TPReport::~TPReport() = default;

// BeginDoc hands these properties over once, so a later change would not reach the open document.
void TPReport::requireClosed(const char* message) const
{
    if (doc_)
        throw EPdfInvalidOperation(message);
}

void TPReport::SetAuthor(std::string value)
{
    requireClosed("SetAuthor --invalid operation.");
    author_ = std::move(value);
}

void TPReport::SetCreationDate(DateTime value)
{
    requireClosed("SetCreationDate --invalid operation.");
    creationDate_ = value;
}

void TPReport::SetCreator(std::string value)
{
    requireClosed("SetCreator --invalid operation.");
    creator_ = std::move(value);
}

void TPReport::SetKeywords(std::string value)
{
    requireClosed("SetKeyWords --invalid operation.");
    keywords_ = std::move(value);
}

void TPReport::SetModDate(DateTime value)
{
    requireClosed("SetModDate --invalid operation.");
    modDate_ = value;
}

void TPReport::SetSubject(std::string value)
{
    requireClosed("SetSubject --invalid operation.");
    subject_ = std::move(value);
}

void TPReport::SetTitle(std::string value)
{
    requireClosed("SetTitle --invalid operation.");
    title_ = std::move(value);
}

void TPReport::SetPageLayout(TPdfPageLayout value)
{
    requireClosed("SetPageLayout --invalid operation.");
    pageLayout_ = value;
}

void TPReport::SetPageMode(TPdfPageMode value)
{
    requireClosed("SetPageMode --invalid operation.");
    pageMode_ = value;
}

void TPReport::SetNonFullScreenPageMode(TPdfPageMode value)
{
    requireClosed("SetNonFullScreenPageMode --invalid operation.");
    nonFullScreenPageMode_ = value == TPdfPageMode::pmFullScreen ? TPdfPageMode::pmUseNone : value;
}

void TPReport::setUseOutlines(bool value)
{
    requireClosed("SetUseOutlines --invalid operation.");
    useOutlines_ = value;
}

void TPReport::SetViewerPreference(TPdfViewerPreferences value)
{
    requireClosed("SetViewerPreference --invalid operation.");
    viewerPreference_ = std::move(value);
}

void TPReport::BeginDoc()
{
    outlineRoot_ = nullptr;
    doc_.reset();

    // Kept local until it is set up, so a throw on the way leaves the report without an open
    // document.
    auto doc = std::make_unique<TPdfDoc>();
    doc->UseOutlines = useOutlines_;
    doc->CompressionMethod = compressionMethod_;
    if (clock_)
        doc->setClock(clock_);
    doc->StartDocument();
    if (doc->UseOutlines)
        outlineRoot_ = TPROutlineRoot::attachTo(doc->GetOutlineRoot());

    TPdfCatalog* root = doc->GetRoot();
    root->SetPageMode(pageMode_);
    root->SetPageLayout(pageLayout_);
    if (nonFullScreenPageMode_ != TPdfPageMode::pmUseNone)
        root->SetNonFullScreenPageMode(nonFullScreenPageMode_);
    if (!viewerPreference_.empty())
        root->SetViewerPreference(viewerPreference_);

    // The date setters write the clock's time, not the dates handed over.
    TPdfInfo* info = doc->GetInfo();
    info->SetAuthor(author_);
    info->SetCreationDate(dateTimeToParts(creationDate_));
    info->SetCreator(creator_);
    info->SetKeywords(keywords_);
    info->SetModDate(dateTimeToParts(modDate_));
    info->SetSubject(subject_);
    info->SetTitle(title_);

    doc_ = std::move(doc);
    pageCount_ = 0;
}

void TPReport::Print(TPRPage* page)
{
    if (!doc_)
        throw EInvalidOperation("document is null..");
    doc_->AddPage();
    // Counted before drawing, so a page whose printing throws still counts; the total stays
    // readable after EndDoc and restarts in BeginDoc.
    ++pageCount_;
    canvas_->PdfCanvas = doc_->GetCanvas();
    page->Print(canvas_.get());
}

void TPReport::EndDoc()
{
    if (!doc_)
        throw EInvalidOperation("document is null..");
    // Written as it is made, onto a temporary file that replaces the old one
    // only once complete: a failure on the way leaves no partial file and an
    // existing file as it was.
    PdfAtomicFileStream stream(fileName_);
    doc_->SaveToStream(stream);
    stream.commit();
    // Reached only after the commit; if writing throws, EndDoc can be called again, for instance
    // with another file name.
    outlineRoot_ = nullptr;
    doc_.reset();
}
