/*
 * Reads one picture at a time and hands the outcome over through done(). A start first cancels
 * what is running, then either reads in this process and sets a zero timer, or gets a ticket from
 * the decoder pool whose descriptor wakes advance(). Both paths end in finish(), which calls
 * done(); the outcome is dropped when done() returns, so take() has to be called inside it.
 * generation_ goes up at each cancel and finish, which tells a late timer that its reading is
 * over.
 */
#include "app/PictureLoading.h"

#include "app/BusyCursor.h"
#include "common/Errors.h"
#include "imaging/plain/FileReading.h"
#include "imaging/RasterLimits.h"
#include "imaging/decoding/DecoderPool.h"
#include "imaging/decoding/PictureDecoding.h"
#include "imaging/readers/PictureReaders.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <poll.h>
#include <cctype>
#include <utility>

namespace {

DecoderPool* chosenPool = nullptr;

DecoderPool& pool()
{
    return chosenPool ? *chosenPool : DecoderPool::shared();
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

PictureLoading::PictureLoading(QObject* parent) : QObject(parent) {}

PictureLoading::~PictureLoading()
{
    cancel();
}

void PictureLoading::useDecoderPool(DecoderPool* pool)
{
    chosenPool = pool;
}

void PictureLoading::startFile(const std::string& path, std::function<void()> done, Options options)
{
    // Runs before the checks, so a start that throws has already given up the reading before it.
    cancel();
    const std::string extension = lowerCase(pictureExtensionOf(path));
    if (!hasPictureReader(extension) && !chosenPool)
        throw unknownExtension(pictureExtensionOf(path));
    if (readInProcess(extension)) {
        // Our own interpreter, bounded by its own measures.
        const RasterLimitScope limit(options.rasterLimit > 0 ? options.rasterLimit : rasterByteLimit());
        try {
            graphic_ = readPictureFile(path);
        } catch (const Exception&) {
            // Kept for take() to raise, so a file that does not read is reported through done()
            // here too.
            error_ = std::current_exception();
        }
        finishLater(std::move(done));
        return;
    }
    startTicket(RegularFile::open(path), extension, std::move(done), options);
}

void PictureLoading::startBytes(const QByteArray& bytes, const std::string& extension, std::function<void()> done)
{
    cancel();
    startTicket(RegularFile::ofBytes(bytes.constData(), std::size_t(bytes.size())), lowerCase(extension), std::move(done), Options());
}

void PictureLoading::startTicket(RegularFile file, const std::string& extension, std::function<void()> done,
                                 const Options& options)
{
    {
        const RasterLimitScope limit(options.rasterLimit > 0 ? options.rasterLimit : rasterByteLimit());
        const bool preview = options.opened && options.preview && !options.previewBox.isEmpty();
        ticket_ = pool().start(std::move(file), extension, options.opened ? DecodeMode::Opened : DecodeMode::Picture,
                               preview ? options.previewBox.width() : 0, preview ? options.previewBox.height() : 0);
    }
    done_ = std::move(done);
    preview_ = options.preview;
    running_ = true;
    if (options.busyCursor)
        busy_ = std::make_unique<BusyCursor>();
    notifier_ = new QSocketNotifier(ticket_->descriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PictureLoading::advance);
}

void PictureLoading::finishLater(std::function<void()> done)
{
    done_ = std::move(done);
    running_ = true;
    // The timer may fire after a cancel(), after wait() has finished this reading, or during a
    // later one; the remembered number then no longer matches and it does nothing.
    const unsigned generation = generation_;
    QTimer::singleShot(0, this, [this, generation]() {
        if (running_ && generation == generation_)
            finish();
    });
}

void PictureLoading::advance()
{
    if (!ticket_)
        return;
    if (!ticket_->advance()) {
        const QImage preview = ticket_->takePreview();
        if (!preview.isNull() && preview_)
            preview_(preview);
        return;
    }
    notifier_->setEnabled(false);
    // Deleted later because this slot can be running inside the notifier's own signal.
    notifier_->deleteLater();
    notifier_ = nullptr;
    try {
        graphic_ = ticket_->take();
    } catch (...) {
        error_ = std::current_exception();
    }
    ticket_.reset();
    finish();
}

void PictureLoading::finish()
{
    running_ = false;
    // done() may start another reading, whose cancel() raises generation_ again: with 5 stored
    // here and 6 found after the call, the new reading's graphic and error are left alone.
    const unsigned generation = ++generation_;
    // Busy until done() has shown the outcome; a reading done() starts keeps its own.
    const std::unique_ptr<BusyCursor> busy = std::move(busy_);
    // Moved out first, so that a reading started inside done() can set done_ without destroying
    // the function being run.
    const std::function<void()> done = std::exchange(done_, nullptr);
    preview_ = nullptr;
    if (done)
        done();
    if (generation == generation_) {
        graphic_.reset();
        error_ = nullptr;
    }
}

void PictureLoading::wait()
{
    if (!running_)
        return;
    if (!ticket_) {
        // Without a ticket the outcome is already there; finishing now raises generation_, so the
        // pending timer does nothing.
        finish();
        return;
    }
    // Blocks without running the event loop, so the window does not repaint meanwhile and a
    // preview that arrives is not shown.
    while (!ticket_->advance()) {
        pollfd waiting{ticket_->descriptor(), POLLIN, 0};
        ::poll(&waiting, 1, -1);
    }
    advance();
}

void PictureLoading::cancel()
{
    ++generation_;
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (ticket_)
        ticket_->cancel();
    ticket_.reset();
    graphic_.reset();
    error_ = nullptr;
    done_ = nullptr;
    preview_ = nullptr;
    running_ = false;
    busy_.reset();
}

std::unique_ptr<Graphic> PictureLoading::take()
{
    // The error is cleared as it is raised; a second take() gives null, as it does once the
    // graphic has been moved out.
    if (error_)
        std::rethrow_exception(std::exchange(error_, nullptr));
    return std::move(graphic_);
}

int PictureLoading::workerProcess() const
{
    return ticket_ ? int(ticket_->workerProcess()) : 0;
}
