#pragma once

#include "imaging/FileReading.h"
#include "imaging/Graphic.h"
#include "imaging/decoding/DecodeBudget.h"
#include "imaging/decoding/DecodeProtocol.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

// Pictures are decoded in worker processes (corvelune-decoder), handed the
// opened file's descriptor, never its name, kept in a sandbox and under the
// budget their picture's size grants (DecodeBudget.h). A worker that
// crashes, overruns or answers nonsense is killed and replaced; the caller
// gets the picture or an error of the usual kinds.
//
// How a window waits without blocking, and cancels:
//     ticket = DecoderPool::shared().start(std::move(file), extension, DecodeMode::Opened);
//     notifier = new QSocketNotifier(ticket->descriptor(), QSocketNotifier::Read);
//     on activated: if (ticket->advance()) { notifier off; graphic = ticket->take(); }
//     on Échap or another Ouvrir: ticket->cancel();  (the worker is killed at once)
// The descriptor becomes readable when the worker says something and at
// every tick of the ticket's own clock (deadline, memory), so advance() is
// called often enough without a timer of the window's. The batch program and
// tests use the blocking DecoderPool::decode().

class DecodedWorker;

// What a thread of a worker has spent, in nanoseconds: running, and waiting
// for a processor while it could run.
struct ThreadTimes {
    std::int64_t ran = 0;
    std::int64_t waited = 0;
};

class DecodeTicket {
public:
    ~DecodeTicket();  // cancels an unfinished decode
    DecodeTicket(const DecodeTicket&) = delete;
    DecodeTicket& operator=(const DecodeTicket&) = delete;

    int descriptor() const { return epoll_; }
    // Handles what is waiting; true once the outcome is known.
    bool advance();
    bool finished() const { return finished_; }
    // Kills the worker now; take() then raises EAbort.
    void cancel();
    // The graphic, or the error: EInvalidGraphic (EJPEG for JPEG files) with
    // the reader's message or "Image <kind> incorrecte." for a worker that
    // crashed or answered nonsense, EOutOfMemory for a picture over the raster
    // limit or "Image trop coûteuse à ouvrir (<kind>)." for one over its
    // budget, EAbort after cancel(). Waits first when not finished.
    std::unique_ptr<Graphic> take();
    // The reduced picture the worker sent ahead of the full one, once; null
    // when none came since the last call.
    QImage takePreview();
    // The worker's process (for tests); 0 once it is no longer this ticket's.
    pid_t workerProcess() const;

private:
    friend class DecoderPool;
    DecodeTicket(class DecoderPool& pool, std::unique_ptr<DecodedWorker> worker, std::string extension,
                 DecodeMode mode);
    void handleMessage(const DecodeMessage& message, int fd);
    void startClock();
    void checkClock();
    void fail(std::exception_ptr error, bool killWorker);
    void succeed(std::unique_ptr<Graphic> graphic);
    [[noreturn]] void throwNonsense();

    DecoderPool& pool_;
    std::unique_ptr<DecodedWorker> worker_;
    std::string extension_;
    DecodeMode mode_;
    int epoll_ = -1;
    int timer_ = -1;
    bool finished_ = false;
    bool clockStarted_ = false;
    std::chrono::steady_clock::time_point startedAt_;
    std::map<std::string, ThreadTimes> timesAtStart_;  // of the worker's threads
    DecodeBudget budget_;
    std::unique_ptr<Graphic> graphic_;
    std::exception_ptr error_;
    QImage preview_;
};

class DecoderPool {
public:
    // The pool of the installed (or built) corvelune-decoder.
    static DecoderPool& shared();
    // A pool of another worker program (tests).
    explicit DecoderPool(std::string program, int idleWorkers = 1);
    ~DecoderPool();  // kills and waits for every worker

    // Starts the idle workers now, off the start-up path (after the window's
    // first frame, or at the batch program's start). With jpegOnly, workers
    // for JPEG files only, which start sooner, and none of every kind is kept
    // waiting.
    void prestart(int idleWorkers = -1, bool jpegOnly = false);
    // Starts a worker for JPEG files only, ready sooner than the others, if
    // none waits: the next JPEG file goes to it.
    void prestartJpegOnly();

    // A preview box (in pixels) asks a JPEG file read in Opened mode to be
    // sent first at the smallest DCT scale that covers it (takePreview).
    std::unique_ptr<DecodeTicket> start(RegularFile file, const std::string& extension, DecodeMode mode,
                                        int previewWidth = 0, int previewHeight = 0);
    std::unique_ptr<Graphic> decode(RegularFile file, const std::string& extension, DecodeMode mode);

    // Told once when a worker could not enter new namespaces (it still runs,
    // confined by its filter and limits alone).
    void setNamespaceWarning(std::function<void()> warn);

    // A ticket over a worker already connected to socket, with no process
    // of its own: for the fuzzing of what the program accepts from a worker.
    std::unique_ptr<DecodeTicket> adopt(int socket, const std::string& extension, DecodeMode mode);

    // The processes of the idle workers (for tests).
    std::vector<pid_t> idleProcesses();

private:
    friend class DecodeTicket;
    std::unique_ptr<DecodedWorker> takeWorker(const std::string& extension);
    void giveBack(std::unique_ptr<DecodedWorker> worker);
    void noteNamespaces(bool entered);
    int idleOfEveryKind() const;  // with the mutex held

    std::string program_;
    int idleWorkers_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<DecodedWorker>> idle_;  // of both kinds
    std::function<void()> warn_;
    bool warned_ = false;
};

// Starts, for the file a program is handed at its start, the worker that is
// ready soonest for it: one for JPEG files only, or one of the pool's.
void prestartForFile(const std::string& path);

// The path of the installed corvelune-decoder, or of the one in the build tree.
std::string decoderProgramPath();
