#include "imaging/workers/WorkerPool.h"

#include "common/Errors.h"
#include "imaging/plain/ModuleFolder.h"
#include "imaging/plain/PictureExtensions.h"
#include "imaging/plain/RasterLimit.h"
#include "imaging/workers/FailureTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <map>
#include <spawn.h>
#include <utility>
#include <dirent.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr long kTickNanoseconds = 10'000'000;

// The resident memory of a process that is its own (not file pages, not the
// memfds it hands over), in bytes; -1 when it cannot be read.
std::int64_t anonymousMemory(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", int(pid));
    std::FILE* statm = std::fopen(path, "re");
    if (!statm)
        return -1;
    long size = 0, resident = 0, shared = 0;
    const bool read = std::fscanf(statm, "%ld %ld %ld", &size, &resident, &shared) == 3;
    std::fclose(statm);
    return read ? std::int64_t(resident - shared) * ::sysconf(_SC_PAGESIZE) : -1;
}

// For each thread of a process, by its number: how long it ran and how long
// it waited for a processor while it could run, in nanoseconds; empty when
// the system does not tell.
std::map<std::string, ThreadTimes> threadTimes(pid_t pid)
{
    std::map<std::string, ThreadTimes> times;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = ::opendir(tasks.c_str());
    if (!folder)
        return times;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        std::FILE* stat = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "re");
        if (!stat)
            continue;
        unsigned long long ran = 0, waited = 0;
        if (std::fscanf(stat, "%llu %llu", &ran, &waited) == 2)
            times[entry->d_name] = {std::int64_t(ran), std::int64_t(waited)};
        std::fclose(stat);
    }
    ::closedir(folder);
    return times;
}

// How long other work on the machine held the decoding back since it began:
// the least that any of its busy threads (those that ran at least half as
// long as the busiest) waited for a processor. A thread woken often waits a
// little at each wake even on an idle machine; on a busy one, every thread
// that works waits.
std::chrono::milliseconds heldBackSince(const std::map<std::string, ThreadTimes>& before,
                                        const std::map<std::string, ThreadTimes>& now)
{
    std::map<std::string, ThreadTimes> since;
    std::int64_t busiest = 0;
    for (const auto& [thread, times] : now) {
        const auto earlier = before.find(thread);
        const ThreadTimes start = earlier == before.end() ? ThreadTimes() : earlier->second;
        since[thread] = {times.ran - start.ran, times.waited - start.waited};
        busiest = std::max(busiest, times.ran - start.ran);
    }
    std::int64_t least = -1;
    for (const auto& [thread, times] : since)
        if (busiest > 0 && times.ran * 2 >= busiest && (least < 0 || times.waited < least))
            least = times.waited;
    return std::chrono::milliseconds(std::max<std::int64_t>(least, 0) / 1'000'000);
}

// A worker whose decoder kept this much memory after its picture is not
// given the next one: that memory would count against the next budget.
constexpr std::int64_t kMostKeptBytes = std::int64_t(64) << 20;

} // namespace

// One worker process and the program's end of its socket.
class DecodedWorker {
public:
    static std::unique_ptr<DecodedWorker> spawn(const std::string& program, bool jpegOnly)
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            return nullptr;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("3"), nullptr};
        pid_t pid = 0;
        const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (failed != 0) {
            ::close(ends[0]);
            return nullptr;
        }
        auto worker = std::make_unique<DecodedWorker>();
        worker->pid = pid;
        worker->socket = ends[0];
        worker->jpegOnly = jpegOnly;
        return worker;
    }

    ~DecodedWorker() { end(); }

    // Kills the process and waits for it: no child is left behind.
    void end()
    {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        pid = 0;
    }

    pid_t pid = 0;
    int socket = -1;
    bool ready = false;
    bool jpegOnly = false;  // reads JPEG files only
};

WorkerTicket::WorkerTicket(WorkerPool& pool, std::unique_ptr<DecodedWorker> worker, std::string extension,
                           std::string kindName, DecodeMode mode, bool rowsAsked)
    : pool_(pool), worker_(std::move(worker)), extension_(std::move(extension)), kindName_(std::move(kindName)),
      mode_(mode), rowsAsked_(rowsAsked),
      budget_(budgetForPicture(0, extension_))
{
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    const itimerspec every{{0, kTickNanoseconds}, {0, kTickNanoseconds}};
    ::timerfd_settime(timer_, 0, &every, nullptr);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = timer_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, timer_, &event);
    if (worker_) {
        event.data.fd = worker_->socket;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, worker_->socket, &event);
        if (worker_->ready)
            startClock();
    }
}

WorkerTicket::~WorkerTicket()
{
    if (!finished_)
        cancel();
    ::close(timer_);
    ::close(epoll_);
}

pid_t WorkerTicket::workerProcess() const
{
    return worker_ ? worker_->pid : 0;
}

void WorkerTicket::cancel()
{
    if (finished_)
        return;
    fail(std::make_exception_ptr(EAbort()), true);
}

void WorkerTicket::fail(std::exception_ptr error, bool killWorker)
{
    finished_ = true;
    error_ = std::move(error);
    if (!worker_)
        return;
    if (killWorker) {
        worker_->end();
        worker_.reset();
        pool_.giveBack(nullptr);
    } else {
        pool_.giveBack(std::move(worker_));
    }
}

void WorkerTicket::throwNonsense() const
{
    const std::string message = "Image " + kindName_ + " incorrecte.";
    if (isJpegExtension(extension_))
        throw EJPEG(message);
    throw EInvalidGraphic(message);
}

bool WorkerTicket::advance()
{
    if (finished_)
        return true;
    std::uint64_t ticks;
    while (::read(timer_, &ticks, sizeof ticks) > 0) {
    }
    if (!worker_) {
        try {
            throwNonsense();
        } catch (...) {
            fail(std::current_exception(), false);
        }
        return true;
    }
    try {
        for (;;) {
            DecodeMessage message;
            int fd = -1;
            const ReceiveStatus status = receiveDecodeMessage(worker_->socket, message, fd);
            if (status == ReceiveStatus::WouldBlock)
                break;
            if (status != ReceiveStatus::Message)
                throwNonsense();
            handleMessage(message, fd);
            if (finished_)
                return true;
        }
        checkClock();
    } catch (...) {
        fail(std::current_exception(), true);
    }
    return finished_;
}

void WorkerTicket::startClock()
{
    clockStarted_ = true;
    startedAt_ = std::chrono::steady_clock::now();
    timesAtStart_ = threadTimes(worker_->pid);
}

// A worker is late when its wall clock, less the time other work on the
// machine held it back, passed the budget: a valid picture takes longer by
// the clock on a busy machine, not by the decoder's own work.
void WorkerTicket::checkClock()
{
    if (!clockStarted_)
        return;
    const auto wall = std::chrono::steady_clock::now() - startedAt_;
    heldBack_ = heldBackSince(timesAtStart_, threadTimes(worker_->pid));
    const bool late = wall - heldBack_ > budget_.time || wall > budget_.time * kMostHeldBackFactor;
    if (late || anonymousMemory(worker_->pid) > budget_.memoryBytes)
        throw EOutOfMemory(tooCostlyMessage(kindName_));
}

void WorkerTicket::handleMessage(const DecodeMessage& message, int fd)
{
    // The descriptor is closed whatever happens to the message.
    struct Closer {
        int fd;
        ~Closer() { if (fd >= 0) ::close(fd); }
    } closer{fd};
    const std::optional<MessageType> type = messageType(message);
    if (!type)
        throwNonsense();
    switch (*type) {
    case MessageType::Ready: {
        const std::optional<WorkerReady> ready = parseReady(message);
        if (!ready || worker_->ready || fd >= 0)
            throwNonsense();
        worker_->ready = true;
        pool_.noteNamespaces(ready->namespaces);
        startClock();
        return;
    }
    case MessageType::DeclaredSize: {
        const std::optional<DeclaredSize> size = parseDeclaredSize(message);
        if (!size || !worker_->ready || fd >= 0)
            throwNonsense();
        const DecodeBudget granted = budgetForPicture(size->width * size->height, extension_);
        budget_.memoryBytes = std::max(budget_.memoryBytes, granted.memoryBytes);
        budget_.time = std::max(budget_.time, granted.time);
        return;
    }
    case MessageType::Failed: {
        const std::optional<DecodeFailure> failure = parseFailure(message);
        if (!failure || !worker_->ready || fd >= 0)
            throwNonsense();
        std::exception_ptr error = failureError(*failure, kindName_);
        if (!error)
            throwNonsense();
        fail(error, false);
        return;
    }
    case MessageType::Decoded: {
        const std::optional<DecodedPicture> picture = parseDecoded(message);
        if (!picture || !worker_->ready || fd < 0)
            throwNonsense();
        // Ouvrir keeps a JPEG file as its pixels: coded data here is nonsense,
        // and so is a JPEG picture that comes with a raster.
        if (picture->kind == DecodedKind::Jpeg && (picture->hasRaster || mode_ == DecodeMode::Opened))
            throwNonsense();
        // The rows already read are the picture's: the outcome is laid out as they were.
        if (rows_ && (picture->kind != DecodedKind::Bitmap || picture->width != rows_->picture.width
                      || picture->height != rows_->picture.height || picture->imageFormat != rows_->picture.imageFormat
                      || picture->bytesPerLine != rows_->picture.bytesPerLine))
            throwNonsense();
        outcome_ = mapped(*picture, fd);
        if (rows_)
            rows_->decoded = rows_->picture.height;
        finished_ = true;
        pool_.giveBack(std::move(worker_));
        return;
    }
    case MessageType::Preview: {
        const std::optional<DecodedPicture> picture = parsePreview(message);
        if (!picture || !worker_->ready || fd < 0 || mode_ != DecodeMode::Opened)
            throwNonsense();
        preview_ = mapped(*picture, fd);
        return;
    }
    case MessageType::Rows: {
        const std::optional<DecodedPicture> picture = parseRows(message);
        if (!picture || !worker_->ready || fd < 0 || mode_ != DecodeMode::Opened || !rowsAsked_ || rows_)
            throwNonsense();
        std::optional<std::shared_ptr<const SharedBytes>> memory = mapSharedBytes(fd, *picture, false);
        if (!memory)
            throwNonsense();
        rows_ = RowsInProgress{*picture, std::move(*memory), 0};
        return;
    }
    case MessageType::RowsDecoded: {
        const std::optional<std::int64_t> decoded = parseRowsDecoded(message);
        if (!decoded || !rows_ || fd >= 0 || *decoded < rows_->decoded || *decoded > rows_->picture.height)
            throwNonsense();
        rows_->decoded = *decoded;
        return;
    }
    case MessageType::Request:
        throwNonsense();
    }
}

// A palette format without its colours, or memory that does not match the
// layout, is nonsense.
DecodedOutcome WorkerTicket::mapped(const DecodedPicture& picture, int fd) const
{
    const bool palette = picture.imageFormat == kFormatIndexed8 || picture.imageFormat == kFormatMono
                         || picture.imageFormat == kFormatMonoLsb;
    if (picture.hasRaster && palette && picture.colourCount == 0)
        throwNonsense();
    std::optional<std::shared_ptr<const SharedBytes>> memory = mapSharedBytes(fd, picture);
    if (!memory)
        throwNonsense();
    return {picture, std::move(*memory)};
}

std::optional<DecodedOutcome> WorkerTicket::takePreview()
{
    return std::exchange(preview_, std::nullopt);
}

DecodedOutcome WorkerTicket::takeOutcome()
{
    while (!advance()) {
        epoll_event events[2];
        ::epoll_wait(epoll_, events, 2, -1);
    }
    if (error_)
        std::rethrow_exception(error_);
    return std::move(*outcome_);
}

WorkerPool::WorkerPool(std::string program, std::string jpegProgram, int idleWorkers)
    : program_(std::move(program)), jpegProgram_(std::move(jpegProgram)), idleWorkers_(idleWorkers)
{
    // A worker that is gone must not end the program when it is written to.
    std::signal(SIGPIPE, SIG_IGN);
}

WorkerPool::~WorkerPool()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    idle_.clear();
}

int WorkerPool::idleOfEveryKind() const
{
    return int(std::count_if(idle_.begin(), idle_.end(), [](const auto& worker) { return !worker->jpegOnly; }));
}

void WorkerPool::prestart(int idleWorkers, bool jpegOnly)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (jpegOnly) {
        idleWorkers_ = 0;
        for (int started = int(idle_.size()); started < idleWorkers; ++started) {
            std::unique_ptr<DecodedWorker> worker = spawn(true);
            if (!worker)
                break;
            idle_.push_back(std::move(worker));
        }
        return;
    }
    if (idleWorkers >= 0)
        idleWorkers_ = idleWorkers;
    while (idleOfEveryKind() < idleWorkers_) {
        std::unique_ptr<DecodedWorker> worker = spawn(false);
        if (!worker)
            break;
        idle_.push_back(std::move(worker));
    }
}

void WorkerPool::prestartJpegOnly()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (std::none_of(idle_.begin(), idle_.end(), [](const auto& worker) { return worker->jpegOnly; }))
        if (std::unique_ptr<DecodedWorker> worker = spawn(true))
            idle_.push_back(std::move(worker));
}

// A JPEG file goes to a worker for JPEG files only where one waits, else to
// any; a worker started for it is one for JPEG files only, which starts
// sooner. Other files go to a worker of every kind.
std::unique_ptr<DecodedWorker> WorkerPool::takeWorker(const std::string& extension)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    const bool jpeg = isJpegExtension(extension);
    auto chosen = std::find_if(idle_.rbegin(), idle_.rend(), [jpeg](const auto& worker) { return worker->jpegOnly == jpeg; });
    if (chosen == idle_.rend() && jpeg)
        chosen = idle_.rbegin();
    if (chosen != idle_.rend()) {
        std::unique_ptr<DecodedWorker> worker = std::move(*chosen);
        idle_.erase(std::next(chosen).base());
        return worker;
    }
    return spawn(jpeg);
}

void WorkerPool::giveBack(std::unique_ptr<DecodedWorker> worker)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (worker && anonymousMemory(worker->pid) > kMostKeptBytes)
        worker.reset();
    if (worker && int(idle_.size()) < std::max(idleWorkers_, 1) * 16)
        idle_.push_back(std::move(worker));
    // A worker that ended is replaced at once, so that the next picture does
    // not wait for one to start.
    while (idleOfEveryKind() < idleWorkers_) {
        std::unique_ptr<DecodedWorker> fresh = spawn(false);
        if (!fresh)
            break;
        idle_.push_back(std::move(fresh));
    }
}

void WorkerPool::setNamespaceWarning(std::function<void()> warn)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    warn_ = std::move(warn);
}

void WorkerPool::noteNamespaces(bool entered)
{
    std::function<void()> warn;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (entered || warned_ || !warn_)
            return;
        warned_ = true;
        warn = warn_;
    }
    warn();
}

std::vector<pid_t> WorkerPool::idleProcesses()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<pid_t> pids;
    for (const auto& worker : idle_)
        pids.push_back(worker->pid);
    return pids;
}

std::unique_ptr<DecodedWorker> WorkerPool::spawn(bool jpegOnly) const
{
    return DecodedWorker::spawn(jpegOnly ? jpegProgram_ : program_, jpegOnly);
}

std::unique_ptr<WorkerTicket> WorkerPool::start(int fileDescriptor, const std::string& extension,
                                                const std::string& kindName, DecodeMode mode, int previewWidth,
                                                int previewHeight, bool rowsAsDecoded)
{
    std::unique_ptr<DecodedWorker> worker = takeWorker(extension);
    if (worker) {
        DecodeRequest request;
        request.mode = mode;
        request.extension = extension.size() < 16 ? extension : std::string();
        request.rasterByteLimit = rasterByteLimit();
        request.previewWidth = std::max(previewWidth, 0);
        request.previewHeight = std::max(previewHeight, 0);
        request.rowsAsDecoded = rowsAsDecoded;
        if (!sendDecodeMessage(worker->socket, encodeRequest(request), fileDescriptor))
            worker.reset();
    }
    return std::unique_ptr<WorkerTicket>(
        new WorkerTicket(*this, std::move(worker), extension, kindName, mode, rowsAsDecoded));
}

std::unique_ptr<WorkerTicket> WorkerPool::adopt(int socket, const std::string& extension, const std::string& kindName,
                                                DecodeMode mode, bool rowsAsDecoded)
{
    auto worker = std::make_unique<DecodedWorker>();
    worker->socket = socket;
    return std::unique_ptr<WorkerTicket>(
        new WorkerTicket(*this, std::move(worker), extension, kindName, mode, rowsAsDecoded));
}

std::string decoderProgramPath()
{
    return moduleFolderFile("corvelune-decoder");
}

std::string jpegDecoderProgramPath()
{
    return moduleFolderFile("corvelune-jpeg-decoder");
}
