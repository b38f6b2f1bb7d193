#pragma once

#include "imaging/workers/DecodeBudget.h"
#include "imaging/workers/DecodeProtocol.h"
#include "imaging/workers/SharedMemory.h"

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Pictures are decoded in worker processes, handed the opened file's
// descriptor, never its name, kept in a sandbox and under the budget their
// picture's size grants (DecodeBudget.h). A worker that crashes, overruns or
// answers nonsense is killed and replaced; the caller gets the decoded
// picture, in sealed shared memory, or an error of the usual kinds. Two
// programs serve: one for JPEG files only, which needs no other library and
// starts sooner, and one for every kind.
//
// Waiting without blocking, and cancelling:
//     ticket = pool.start(fd, extension, kindName, DecodeMode::Opened);
//     watch ticket->descriptor() for reading; on each wake: if (ticket->advance()) outcome = ticket->takeOutcome();
//     ticket->cancel() kills the worker at once.
// The descriptor becomes readable when the worker says something and at
// every tick of the ticket's own clock (deadline, memory), so advance() is
// called often enough without a timer of the caller's.

class DecodedWorker;
class WorkerPool;

// What a thread of a worker has spent, in nanoseconds: running, and waiting
// for a processor while it could run.
struct ThreadTimes {
    std::int64_t ran = 0;
    std::int64_t waited = 0;
};

// A decoded picture as the worker laid it out, its memory mapped read-only
// (null when it needs none); checked against each other.
struct DecodedOutcome {
    DecodedPicture picture;
    std::shared_ptr<const SharedBytes> memory;
};

// The rows of an RGB888 picture while the worker decodes them.
struct RowsInProgress {
    DecodedPicture picture;
    std::shared_ptr<const SharedBytes> memory;
    std::int64_t decoded = 0;  // the rows decoded so far
};

class WorkerTicket {
public:
    ~WorkerTicket();  // cancels an unfinished decode
    WorkerTicket(const WorkerTicket&) = delete;
    WorkerTicket& operator=(const WorkerTicket&) = delete;

    int descriptor() const { return epoll_; }
    // Handles what is waiting; true once the outcome is known.
    bool advance();
    bool finished() const { return finished_; }
    // Finished with an error (takeOutcome() raises it).
    bool failed() const { return finished_ && error_ != nullptr; }
    // Kills the worker now; takeOutcome() then raises EAbort.
    void cancel();
    // The decoded picture, or the error: EInvalidGraphic (EJPEG for JPEG
    // files) with the reader's message or "Image <kind> incorrecte." for a
    // worker that crashed or answered nonsense, EOutOfMemory for a picture
    // over the raster limit or "Image trop coûteuse à ouvrir (<kind>)." for
    // one over its budget, EAbort after cancel(). Waits first when not finished.
    DecodedOutcome takeOutcome();
    // The reduced picture (a Bitmap's raster) the worker sent ahead of the
    // full one, once; nothing when none came since the last call.
    std::optional<DecodedOutcome> takePreview();
    // The rows of the picture being decoded, when the request asked for them
    // and the picture sends them (see DecodeRequest::rowsAsDecoded); null
    // until they come, and for a picture whose rows change once decoded.
    const RowsInProgress* rowsInProgress() const { return rows_ ? &*rows_ : nullptr; }
    // The worker's process (for tests); 0 once it is no longer this ticket's.
    pid_t workerProcess() const;
    const std::string& kindName() const { return kindName_; }
    // How long other work on the machine held the worker back, as its clock
    // last saw it: the time its deadline grants beyond its budget.
    std::chrono::milliseconds heldBack() const { return heldBack_; }
    // The error of a worker that crashed or answered nonsense.
    [[noreturn]] void throwNonsense() const;

private:
    friend class WorkerPool;
    WorkerTicket(WorkerPool& pool, std::unique_ptr<DecodedWorker> worker, std::string extension, std::string kindName,
                 DecodeMode mode, bool rowsAsked);
    void handleMessage(const DecodeMessage& message, int fd);
    DecodedOutcome mapped(const DecodedPicture& picture, int fd) const;
    void startClock();
    void checkClock();
    void fail(std::exception_ptr error, bool killWorker);

    WorkerPool& pool_;
    std::unique_ptr<DecodedWorker> worker_;
    std::string extension_;
    std::string kindName_;
    DecodeMode mode_;
    bool rowsAsked_;
    int epoll_ = -1;
    int timer_ = -1;
    bool finished_ = false;
    bool clockStarted_ = false;
    std::chrono::steady_clock::time_point startedAt_;
    std::map<std::string, ThreadTimes> timesAtStart_;  // of the worker's threads
    std::chrono::milliseconds heldBack_{0};
    DecodeBudget budget_;
    std::optional<DecodedOutcome> outcome_;
    std::exception_ptr error_;
    std::optional<DecodedOutcome> preview_;
    std::optional<RowsInProgress> rows_;
};

class WorkerPool {
public:
    // Workers of the program for every kind, and of the one for JPEG files only.
    WorkerPool(std::string program, std::string jpegProgram, int idleWorkers = 1);
    ~WorkerPool();  // kills and waits for every worker

    // Starts the idle workers now, off the start-up path (after the window's
    // first frame, or at the batch program's start). With jpegOnly, workers
    // for JPEG files only, and none of every kind is kept waiting.
    void prestart(int idleWorkers = -1, bool jpegOnly = false);
    // Starts a worker for JPEG files only if none waits: the next JPEG file goes to it.
    void prestartJpegOnly();

    // Sends the file (its descriptor stays the caller's) to a worker. A
    // preview box (in pixels) asks a JPEG file read in Opened mode to be sent
    // first at the smallest DCT scale that covers it (takePreview).
    std::unique_ptr<WorkerTicket> start(int fileDescriptor, const std::string& extension, const std::string& kindName,
                                        DecodeMode mode, int previewWidth = 0, int previewHeight = 0,
                                        bool rowsAsDecoded = false);

    // Told once when a worker could not enter new namespaces (it still runs,
    // confined by its filter and limits alone).
    void setNamespaceWarning(std::function<void()> warn);

    // A ticket over a worker already connected to socket, with no process
    // of its own: for the fuzzing of what the program accepts from a worker.
    std::unique_ptr<WorkerTicket> adopt(int socket, const std::string& extension, const std::string& kindName,
                                        DecodeMode mode, bool rowsAsDecoded = false);

    // The processes of the idle workers (for tests).
    std::vector<pid_t> idleProcesses();

private:
    friend class WorkerTicket;
    std::unique_ptr<DecodedWorker> takeWorker(const std::string& extension);
    std::unique_ptr<DecodedWorker> spawn(bool jpegOnly) const;
    void giveBack(std::unique_ptr<DecodedWorker> worker);
    void noteNamespaces(bool entered);
    int idleOfEveryKind() const;  // with the mutex held

    std::string program_;
    std::string jpegProgram_;
    int idleWorkers_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<DecodedWorker>> idle_;  // of both kinds
    std::function<void()> warn_;
    bool warned_ = false;
};

// The installed (or built) worker programs: for every kind, and for JPEG files only.
std::string decoderProgramPath();
std::string jpegDecoderProgramPath();
