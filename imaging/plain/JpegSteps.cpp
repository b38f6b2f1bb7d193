#include "imaging/plain/JpegSteps.h"

#include "common/Errors.h"
#include "imaging/plain/Orientation.h"
#include "imaging/plain/RasterLimit.h"
#include "imaging/plain/SrgbConversion.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <type_traits>

#include <sys/mman.h>
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

#include <jpeglib.h>
#include <jerror.h>

// libjpeg reports errors by calling error_exit, which must not return: ours
// jumps back to the setjmp of guarded(). Each libjpeg step runs inside
// guarded() as a plain function over a plain context struct, so that no object
// with a destructor lives between the setjmp and the longjmp. Everything that
// owns memory (the raster, the output vector) lives in the calling frame.

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void errorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void ignoreWarning(j_common_ptr, int) {}
void ignoreOutput(j_common_ptr) {}

void initErrors(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = ignoreWarning;
    err.pub.output_message = ignoreOutput;
}

using Step = void (*)(void* context);

// Runs one step; false when libjpeg raised an error (its code in err).
bool guarded(ErrorManager& err, Step step, void* context)
{
    if (setjmp(err.jump))
        return false;
    step(context);
    return true;
}

} // namespace

std::string jpegErrorMessage(int code)
{
    return "Erreur JPEG #" + std::to_string(code);
}

namespace {

[[noreturn]] void raiseJpegError(int code)
{
    if (code == JERR_OUT_OF_MEMORY)
        throw EOutOfMemory(kJpegOutOfMemoryMessage);
    throw EJPEG(jpegErrorMessage(code));
}

int orientationFromMarkers(j_decompress_ptr cinfo)
{
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            const int orientation = exifOrientation(m->data, m->data_length);
            if (orientation != 1)
                return orientation;
        }
    }
    return 1;
}

// A large raster is written once from top to bottom: huge pages spare the
// kernel most of its page faults.
void adviseHugePages(unsigned char* bits, std::int64_t bytes)
{
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(bits);
    const std::uintptr_t end = begin + static_cast<std::uintptr_t>(bytes);
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = end & ~(kHuge - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// The raster's pages are made present by a helper thread running ahead of
// the decoder, so that the decoding thread does not stop at each first
// touch of fresh memory. Populating keeps the contents: the two never race.
class PagesAhead {
public:
    PagesAhead(unsigned char* bits, std::int64_t bytes)
    {
        constexpr std::int64_t kWorthIt = std::int64_t(1) << 20;
        if (bytes < kWorthIt)
            return;
        char* const begin = reinterpret_cast<char*>(bits);
        char* const end = begin + bytes;
        helper_ = std::thread([begin, end] {
            constexpr std::uintptr_t kPage = 4096;
            // Small enough that the first rows wait for little, large enough
            // that a large raster takes few calls.
            const std::size_t kChunk = std::size_t(end - begin) < (std::size_t(64) << 20) ? std::size_t(512) << 10
                                                                                           : std::size_t(8) << 20;
            auto* at = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(begin) & ~(kPage - 1));
            for (; at < end; at += kChunk)
                if (::madvise(at, std::min<std::size_t>(kChunk, std::size_t(end - at)), MADV_POPULATE_WRITE) != 0)
                    return;  // an older kernel: the decoder takes its page faults itself
        });
    }
    ~PagesAhead()
    {
        if (helper_.joinable())
            helper_.join();
    }
    PagesAhead(const PagesAhead&) = delete;
    PagesAhead& operator=(const PagesAhead&) = delete;

private:
    std::thread helper_;
};

// ---- Header ----------------------------------------------------------------

// The slots of quantisation tables that a frame may use.
constexpr int kQuantTableSlots = int(std::extent_v<decltype(jpeg_decompress_struct::quant_tbl_ptrs)>);

struct HeaderReader {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    const std::uint8_t* data;
    std::size_t size;
    JpegHeader header;
    int tableCount;
    std::uint16_t tables[kQuantTableSlots][DCTSIZE2];
    bool readIcc = false;
    JOCTET* icc = nullptr;  // malloc'd by libjpeg, freed by the caller
    unsigned int iccSize = 0;
};

void readHeaderStep(void* context)
{
    auto& r = *static_cast<HeaderReader*>(context);
    jpeg_create_decompress(&r.cinfo);
    jpeg_mem_src(&r.cinfo, r.data, static_cast<unsigned long>(r.size));
    jpeg_save_markers(&r.cinfo, JPEG_APP0 + 1, 0xFFFF);
    if (r.readIcc)
        jpeg_save_markers(&r.cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&r.cinfo, TRUE);
    if (r.readIcc)
        jpeg_read_icc_profile(&r.cinfo, &r.icc, &r.iccSize);
    r.header.width = static_cast<int>(r.cinfo.image_width);
    r.header.height = static_cast<int>(r.cinfo.image_height);
    r.header.grayscale = r.cinfo.jpeg_color_space == JCS_GRAYSCALE;
    r.header.progressive = jpeg_has_multiple_scans(&r.cinfo);
    r.header.orientation = orientationFromMarkers(&r.cinfo);
    r.header.components = r.cinfo.num_components;
    r.header.invertedCmyk = r.cinfo.num_components == 4 && r.cinfo.saw_Adobe_marker;
    r.tableCount = 0;
    for (int i = 0; i < kQuantTableSlots; ++i) {
        if (const auto* table = r.cinfo.quant_tbl_ptrs[i]) {
            std::memcpy(r.tables[r.tableCount], table->quantval, sizeof(r.tables[0]));
            ++r.tableCount;
        }
    }
}

void runHeaderReader(HeaderReader& r)
{
    std::memset(&r.cinfo, 0, sizeof(r.cinfo));
    initErrors(r.err);
    r.cinfo.err = &r.err.pub;
    const bool ok = guarded(r.err, readHeaderStep, &r);
    jpeg_destroy_decompress(&r.cinfo);
    // A datastream that ends before any frame (start and end markers only,
    // or tables only) holds no picture at all.
    if (!ok && r.err.pub.msg_code == JERR_NO_IMAGE)
        throw EJPEG(kBadJpegMessage);
    if (!ok)
        raiseJpegError(r.err.pub.msg_code);
}

// ---- Scan limit ----------------------------------------------------------------

// A progressive file may repeat its scans: every scan walks all the blocks of
// its components again, so a small file of many scans would take minutes. A
// real file walks each block in a handful of scans (libjpeg's own progression
// in at most 6); more than 16 passes over the blocks, or more than 256 scans,
// is no picture but a way to keep the decoder busy.
constexpr int kMaxScans = 256;
constexpr std::int64_t kMaxPassesOverBlocks = 16;
constexpr std::int64_t kMinScanBlockBudget = std::int64_t(1) << 16;

struct ScanLimit {
    jpeg_progress_mgr pub;  // first, so that libjpeg's pointer is ours
    int scan;
    std::int64_t blocksScanned;
    std::int64_t blockBudget;
    bool exceeded;
};

std::int64_t blocksOf(const jpeg_component_info& component)
{
    return std::int64_t(component.width_in_blocks) * std::int64_t(component.height_in_blocks);
}

// libjpeg calls this between rows of every input pass, so a file over the
// limit stops early in its first scan over it.
void limitScans(j_common_ptr common)
{
    auto& limit = *reinterpret_cast<ScanLimit*>(common->progress);
    auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
    if (cinfo->input_scan_number != limit.scan) {
        limit.scan = cinfo->input_scan_number;
        for (int i = 0; i < cinfo->comps_in_scan; ++i)
            limit.blocksScanned += blocksOf(*cinfo->cur_comp_info[i]);
    }
    if (limit.scan > kMaxScans || limit.blocksScanned > limit.blockBudget) {
        limit.exceeded = true;
        ERREXIT(cinfo, JERR_NOT_COMPILED);
    }
}

void startScanLimit(ScanLimit& limit, j_decompress_ptr cinfo)
{
    std::int64_t blocks = 0;
    for (int i = 0; i < cinfo->num_components; ++i)
        blocks += blocksOf(cinfo->comp_info[i]);
    limit.pub.progress_monitor = limitScans;
    limit.scan = 0;
    limit.blocksScanned = 0;
    limit.blockBudget = std::max(kMaxPassesOverBlocks * blocks, kMinScanBlockBudget);
    limit.exceeded = false;
    cinfo->progress = &limit.pub;
}

// ---- Decoding ----------------------------------------------------------------

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    ScanLimit scans;
    const std::uint8_t* data;
    std::size_t size;
    JpegDecodeOptions options;
    int orientation;
    bool quantize;
    bool cmyk;
    JOCTET* icc;  // malloc'd by libjpeg, freed by the caller
    unsigned int iccSize;
    // Filled by the caller between the two steps.
    unsigned char* bits;
    std::ptrdiff_t stride;
    unsigned char* cmykRow;
    const SrgbConversion* cmykConversion;  // null: plain inverted CMYK
    RowProgress progress;
    // Filled by the body step.
    int colors;
    int colorComponents;
    unsigned char colormap[256][3];
};

void decodeHeaderStep(void* context)
{
    auto& d = *static_cast<Decoder*>(context);
    j_decompress_ptr cinfo = &d.cinfo;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, d.data, static_cast<unsigned long>(d.size));
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(cinfo, TRUE);
    d.orientation = orientationFromMarkers(cinfo);
    jpeg_read_icc_profile(cinfo, &d.icc, &d.iccSize);

    cinfo->dct_method = d.options.fastDct ? JDCT_IFAST : JDCT_FLOAT;
    cinfo->do_fancy_upsampling = TRUE;
    cinfo->do_block_smoothing = d.options.smoothing ? TRUE : FALSE;
    cinfo->scale_num = 1;
    cinfo->scale_denom = static_cast<unsigned>(d.options.scaleDenominator);
    d.cmyk = cinfo->out_color_space == JCS_CMYK;
    if (d.options.grayscale)
        cinfo->out_color_space = JCS_GRAYSCALE, d.cmyk = false;

    // Gray output is always quantised, colour output when 8 bits are asked for.
    d.quantize = !d.cmyk && (d.options.eightBit || cinfo->out_color_space == JCS_GRAYSCALE);
    if (d.quantize) {
        cinfo->quantize_colors = TRUE;
        cinfo->desired_number_of_colors = 236;
    }
    jpeg_calc_output_dimensions(cinfo);
    startScanLimit(d.scans, cinfo);
}

// The coefficients of a progressive file are held whole while it is read,
// 64 of them to a block, each block row and column padded to the component's
// sampling (none for a file read in one pass).
std::int64_t wholeCoefficientBytes(j_decompress_ptr cinfo)
{
    if (!jpeg_has_multiple_scans(cinfo))
        return 0;
    std::int64_t bytes = 0;
    for (int c = 0; c < cinfo->num_components; ++c) {
        const jpeg_component_info& component = cinfo->comp_info[c];
        const std::int64_t h = std::max(component.h_samp_factor, 1);
        const std::int64_t v = std::max(component.v_samp_factor, 1);
        const std::int64_t columns = (std::int64_t(component.width_in_blocks) + h - 1) / h * h;
        const std::int64_t rows = (std::int64_t(component.height_in_blocks) + v - 1) / v * v;
        bytes += columns * rows * std::int64_t(sizeof(JBLOCK));
    }
    return bytes;
}

// With the raster the coefficients count against the memory limit, and a
// file that would pass it fails instead of asking libjpeg for more.
void limitDecoderMemory(j_decompress_ptr cinfo, std::int64_t rasterBytes)
{
    const std::int64_t available = rasterByteLimit() - rasterBytes;
    cinfo->mem->max_memory_to_use = long(available > 1 ? available : 1);
}

void decodeBodyStep(void* context)
{
    auto& d = *static_cast<Decoder*>(context);
    j_decompress_ptr cinfo = &d.cinfo;
    jpeg_start_decompress(cinfo);

    constexpr JDIMENSION kBatch = 16;
    JSAMPROW rows[kBatch];
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION y = cinfo->output_scanline;
        if (d.cmyk) {
            rows[0] = d.cmykRow;
            jpeg_read_scanlines(cinfo, rows, 1);
            // Inverted CMYK: 255 is no ink, so red is C * K / 255 (libjpeg's own rule).
            const unsigned char* in = d.cmykRow;
            unsigned char* out = d.bits + std::ptrdiff_t(y) * d.stride;
            if (d.cmykConversion)
                d.cmykConversion->apply(in, out, cinfo->output_width);
            else
                for (JDIMENSION x = 0; x < cinfo->output_width; ++x, in += 4, out += 3) {
                    out[0] = static_cast<unsigned char>((in[0] * in[3] + 127) / 255);
                    out[1] = static_cast<unsigned char>((in[1] * in[3] + 127) / 255);
                    out[2] = static_cast<unsigned char>((in[2] * in[3] + 127) / 255);
                }
        } else {
            const JDIMENSION count = cinfo->output_height - y < kBatch ? cinfo->output_height - y : kBatch;
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = d.bits + std::ptrdiff_t(y + i) * d.stride;
            jpeg_read_scanlines(cinfo, rows, count);
        }
        if (d.progress.decoded)
            d.progress.decoded(d.progress.context, int(cinfo->output_scanline));
    }

    // The colormap belongs to libjpeg and is gone after jpeg_finish_decompress.
    d.colors = 0;
    d.colorComponents = cinfo->out_color_components;
    if (d.quantize && cinfo->colormap) {
        d.colors = cinfo->actual_number_of_colors;
        for (int i = 0; i < d.colors && i < 256; ++i)
            for (int c = 0; c < d.colorComponents && c < 3; ++c)
                d.colormap[i][c] = cinfo->colormap[c][i];
    }
    jpeg_finish_decompress(cinfo);
}

// ---- Encoding ----------------------------------------------------------------

struct Encoder {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    jpeg_destination_mgr dest;
    std::vector<std::uint8_t>* out;
    const unsigned char* bits;
    std::ptrdiff_t stride;
    int width;
    int height;
    JpegEncodeOptions options;
    RowSupply supply;
};

Encoder& encoderOf(j_compress_ptr cinfo)
{
    return *reinterpret_cast<Encoder*>(reinterpret_cast<char*>(cinfo) - offsetof(Encoder, cinfo));
}

// The output grows in a vector that the caller owns.
void initDestination(j_compress_ptr cinfo)
{
    Encoder& e = encoderOf(cinfo);
    e.dest.next_output_byte = e.out->data();
    e.dest.free_in_buffer = e.out->size();
}

boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    Encoder& e = encoderOf(cinfo);
    const std::size_t used = e.out->size();
    bool grown = true;
    try {
        e.out->resize(used * 2);
    } catch (...) {
        grown = false;
    }
    if (!grown)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    e.dest.next_output_byte = e.out->data() + used;
    e.dest.free_in_buffer = e.out->size() - used;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    Encoder& e = encoderOf(cinfo);
    e.out->resize(e.out->size() - e.dest.free_in_buffer);
}

void encodeStep(void* context)
{
    auto& e = *static_cast<Encoder*>(context);
    j_compress_ptr cinfo = &e.cinfo;
    jpeg_create_compress(cinfo);
    e.dest.init_destination = initDestination;
    e.dest.empty_output_buffer = emptyOutputBuffer;
    e.dest.term_destination = termDestination;
    cinfo->dest = &e.dest;

    cinfo->image_width = static_cast<JDIMENSION>(e.width);
    cinfo->image_height = static_cast<JDIMENSION>(e.height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    cinfo->dct_method = JDCT_FLOAT;
    jpeg_set_quality(cinfo, e.options.quality, TRUE);
    if (e.options.grayscale)
        jpeg_set_colorspace(cinfo, JCS_GRAYSCALE);
    if (e.options.progressive)
        jpeg_simple_progression(cinfo);

    jpeg_start_compress(cinfo, TRUE);
    constexpr JDIMENSION kBatch = 32;
    JSAMPROW rows[kBatch];
    while (cinfo->next_scanline < cinfo->image_height) {
        const JDIMENSION y = cinfo->next_scanline;
        const JDIMENSION count = cinfo->image_height - y < kBatch ? cinfo->image_height - y : kBatch;
        if (e.supply.wait && !e.supply.wait(e.supply.context, int(y + count)))
            ERREXIT(cinfo, JERR_BAD_STATE);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = const_cast<unsigned char*>(e.bits + std::ptrdiff_t(y + i) * e.stride);
        jpeg_write_scanlines(cinfo, rows, count);
    }
    jpeg_finish_compress(cinfo);
}

} // namespace

// The file format stores sides of 16 bits, and libjpeg takes at most 65500.
void checkJpegDimensions(int width, int height)
{
    if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        throw EJPEG("Image trop grande pour le format JPEG (" + std::to_string(width) + " x "
                    + std::to_string(height) + " pixels)");
}

JpegHeader readJpegHeader(const std::uint8_t* data, std::size_t size)
{
    HeaderReader r;
    r.data = data;
    r.size = size;
    runHeaderReader(r);
    return r.header;
}

std::vector<std::uint8_t> readJpegIccBytes(const std::uint8_t* data, std::size_t size)
{
    HeaderReader r;
    r.data = data;
    r.size = size;
    r.readIcc = true;
    struct Freed {
        HeaderReader& r;
        ~Freed() { std::free(r.icc); }
    } freed{r};
    runHeaderReader(r);
    return r.icc ? std::vector<std::uint8_t>(r.icc, r.icc + r.iccSize) : std::vector<std::uint8_t>();
}

std::vector<std::array<std::uint16_t, 64>> readJpegQuantTables(const std::uint8_t* data, std::size_t size)
{
    HeaderReader r;
    r.data = data;
    r.size = size;
    runHeaderReader(r);
    std::vector<std::array<std::uint16_t, 64>> tables(static_cast<std::size_t>(r.tableCount));
    for (int i = 0; i < r.tableCount; ++i)
        std::memcpy(tables[static_cast<std::size_t>(i)].data(), r.tables[i], sizeof(r.tables[i]));
    return tables;
}

namespace {

Decoder& decoderOf(const std::unique_ptr<void, void (*)(void*)>& state)
{
    return *static_cast<Decoder*>(state.get());
}

void destroyDecoder(void* decoder)
{
    auto* d = static_cast<Decoder*>(decoder);
    jpeg_destroy_decompress(&d->cinfo);
    delete d;
}

} // namespace

JpegDecoding::JpegDecoding(const std::uint8_t* data, std::size_t size, const JpegDecodeOptions& options)
    : state_(nullptr, destroyDecoder)
{
    auto* fresh = new Decoder;
    std::memset(&fresh->cinfo, 0, sizeof(fresh->cinfo));
    state_.reset(fresh);
    Decoder& d = *fresh;
    initErrors(d.err);
    d.cinfo.err = &d.err.pub;
    d.data = data;
    d.size = size;
    d.options = options;
    d.orientation = 1;
    d.colors = 0;
    d.icc = nullptr;
    d.iccSize = 0;
    d.cmykConversion = nullptr;

    const bool headerRead = guarded(d.err, decodeHeaderStep, &d);
    if (d.icc)
        icc_.assign(d.icc, d.icc + d.iccSize);
    std::free(d.icc);
    d.icc = nullptr;
    if (!headerRead) {
        const int code = d.err.pub.msg_code;
        state_.reset();
        raiseJpegError(code);
    }
}

JpegDecoding::~JpegDecoding() = default;

int JpegDecoding::width() const
{
    return static_cast<int>(decoderOf(state_).cinfo.output_width);
}

int JpegDecoding::height() const
{
    return static_cast<int>(decoderOf(state_).cinfo.output_height);
}

bool JpegDecoding::indexed() const
{
    return decoderOf(state_).quantize;
}

bool JpegDecoding::cmyk() const
{
    return decoderOf(state_).cmyk;
}

int JpegDecoding::orientation() const
{
    return decoderOf(state_).orientation;
}

std::int64_t JpegDecoding::coefficientBytes() const
{
    return wholeCoefficientBytes(&decoderOf(state_).cinfo);
}

void JpegDecoding::decodeInto(unsigned char* bits, std::ptrdiff_t stride, std::int64_t rasterBytes,
                              const RowProgress& progress)
{
    Decoder& d = decoderOf(state_);
    const int width = this->width();
    const int height = this->height();
    std::vector<unsigned char> cmykRow;
    std::unique_ptr<SrgbConversion> cmykConversion;
    if (d.cmyk) {
        cmykRow.resize(std::size_t(width) * 4);
        cmykConversion = SrgbConversion::from(icc_.data(), icc_.size(), PixelLayout::InvertedCmyk);
    }
    limitDecoderMemory(&d.cinfo, rasterBytes);
    adviseHugePages(bits, rasterBytes);
    d.bits = bits;
    d.stride = stride;
    d.cmykRow = cmykRow.data();
    d.cmykConversion = cmykConversion.get();
    d.progress = progress;

    bool ok = false;
    {
        const PagesAhead pages(bits, rasterBytes);
        ok = guarded(d.err, decodeBodyStep, &d);
    }
    jpeg_destroy_decompress(&d.cinfo);
    if (!ok && d.scans.exceeded)
        throw EJPEG(kBadJpegMessage);
    if (!ok && d.err.pub.msg_code == JERR_NO_BACKING_STORE)
        throwRasterTooLarge(width, height);
    if (!ok)
        raiseJpegError(d.err.pub.msg_code);

    colours_.clear();
    if (d.quantize) {
        colours_.resize(std::size_t(d.colors));
        for (int i = 0; i < d.colors; ++i) {
            const unsigned char* c = d.colormap[i];
            colours_[std::size_t(i)] = d.colorComponents == 1 ? std::array<std::uint8_t, 3>{c[0], c[0], c[0]}
                                                              : std::array<std::uint8_t, 3>{c[0], c[1], c[2]};
        }
    }
}

void encodeJpegRows(const unsigned char* bits, std::ptrdiff_t stride, int width, int height,
                    const JpegEncodeOptions& options, std::vector<std::uint8_t>& out, const RowSupply& supply)
{
    out.clear();
    if (width <= 0 || height <= 0)
        return;
    checkJpegDimensions(width, height);
    out.resize(std::max<std::size_t>(std::size_t(width) * std::size_t(height) / 4, 65536));

    Encoder e;
    std::memset(&e.cinfo, 0, sizeof(e.cinfo));
    std::memset(&e.dest, 0, sizeof(e.dest));
    initErrors(e.err);
    e.cinfo.err = &e.err.pub;
    e.out = &out;
    e.bits = bits;
    e.stride = stride;
    e.width = width;
    e.height = height;
    e.options = options;
    e.supply = supply;

    const bool ok = guarded(e.err, encodeStep, &e);
    jpeg_destroy_compress(&e.cinfo);
    if (!ok) {
        out.clear();
        raiseJpegError(e.err.pub.msg_code);
    }
}

int previewDenominator(const JpegHeader& header, std::int32_t boxWidth, std::int32_t boxHeight)
{
    const bool turned = turnsSides(header.orientation);
    const std::int64_t width = turned ? header.height : header.width;
    const std::int64_t height = turned ? header.width : header.height;
    for (int denominator : {8, 4, 2})
        if ((width + denominator - 1) / denominator >= boxWidth && (height + denominator - 1) / denominator >= boxHeight)
            return denominator;
    return 1;
}
