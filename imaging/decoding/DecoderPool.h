#pragma once

#include "imaging/Graphic.h"
#include "imaging/plain/FileReading.h"
#include "imaging/workers/WorkerPool.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// The decoding workers of imaging/workers/WorkerPool.h, giving graphics.
//
// How a window waits without blocking, and cancels:
//     ticket = DecoderPool::shared().start(std::move(file), extension, DecodeMode::Opened);
//     notifier = new QSocketNotifier(ticket->descriptor(), QSocketNotifier::Read);
//     on activated: if (ticket->advance()) { notifier off; graphic = ticket->take(); }
//     on Échap or another Ouvrir: ticket->cancel();  (the worker is killed at once)
// The batch program and tests use the blocking DecoderPool::decode().

class DecodeTicket {
public:
    DecodeTicket(const DecodeTicket&) = delete;
    DecodeTicket& operator=(const DecodeTicket&) = delete;

    int descriptor() const { return ticket_->descriptor(); }
    bool advance() { return ticket_->advance(); }
    bool finished() const { return ticket_->finished(); }
    void cancel() { ticket_->cancel(); }
    // The graphic, or the error of WorkerTicket::takeOutcome(). Waits first
    // when not finished.
    std::unique_ptr<Graphic> take();
    // The reduced picture the worker sent ahead of the full one, once; null
    // when none came since the last call.
    QImage takePreview();
    pid_t workerProcess() const { return ticket_->workerProcess(); }
    const WorkerTicket& workerTicket() const { return *ticket_; }

private:
    friend class DecoderPool;
    explicit DecodeTicket(std::unique_ptr<WorkerTicket> ticket) : ticket_(std::move(ticket)) {}
    std::unique_ptr<WorkerTicket> ticket_;
};

class DecoderPool {
public:
    // The pool of the installed (or built) workers.
    static DecoderPool& shared();
    // A pool of another worker program for every kind (tests).
    explicit DecoderPool(std::string program, int idleWorkers = 1);

    void prestart(int idleWorkers = -1, bool jpegOnly = false) { workers_.prestart(idleWorkers, jpegOnly); }
    void prestartJpegOnly() { workers_.prestartJpegOnly(); }

    // A preview box (in pixels) asks a JPEG file read in Opened mode to be
    // sent first at the smallest DCT scale that covers it (takePreview).
    std::unique_ptr<DecodeTicket> start(RegularFile file, const std::string& extension, DecodeMode mode,
                                        int previewWidth = 0, int previewHeight = 0);
    std::unique_ptr<Graphic> decode(RegularFile file, const std::string& extension, DecodeMode mode);

    void setNamespaceWarning(std::function<void()> warn) { workers_.setNamespaceWarning(std::move(warn)); }
    std::unique_ptr<DecodeTicket> adopt(int socket, const std::string& extension, DecodeMode mode,
                                        bool rowsAsDecoded = false);
    std::vector<pid_t> idleProcesses() { return workers_.idleProcesses(); }

private:
    WorkerPool workers_;
};

// Starts, for the file a program is handed at its start, the worker that is
// ready soonest for it: one for JPEG files only, or one of the pool's.
void prestartForFile(const std::string& path);
