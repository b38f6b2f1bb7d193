#pragma once

#include "imaging/Graphic.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

class BusyCursor;
class DecodeTicket;
class DecoderPool;
class QSocketNotifier;

// A picture being read for a window by a decoding worker while the window
// goes on painting and answering. One reading at a time: starting another,
// or cancel(), kills the worker of the one running, and its outcome never
// comes. The outcome arrives through the event loop: done() is called, and
// take() then gives the graphic or raises the reading's error.
class PictureLoading : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool busyCursor = true;       // shown until the outcome is handled
        std::int64_t rasterLimit = 0;  // the raster memory the worker may take; 0: the program's own limit
        bool opened = true;            // a JPEG file as its pixels (Ouvrir) rather than its coded data
        // A box in pixels: a JPEG file read as its pixels is first handed to
        // preview at the smallest DCT scale that covers it, then to done().
        QSize previewBox;
        std::function<void(const QImage&)> preview;
    };

    explicit PictureLoading(QObject* parent = nullptr);
    ~PictureLoading() override;

    // Opens the file and hands it to a worker. Raises at once what can be
    // told without decoding: an unknown extension, a file that cannot be
    // opened or is not a regular file. A metafile is read here, its outcome
    // still given through done().
    void startFile(const std::string& path, std::function<void()> done, Options options);
    void startFile(const std::string& path, std::function<void()> done) { startFile(path, std::move(done), Options()); }
    // The same for a picture file's bytes held in memory, read as that extension's.
    void startBytes(const QByteArray& bytes, const std::string& extension, std::function<void()> done);

    // Waits for the reading running, then handles its outcome (done() is
    // called) before returning: for a command that needs the whole picture.
    void wait();
    void cancel();
    bool running() const { return running_; }
    std::unique_ptr<Graphic> take();
    // The worker of the reading running (for tests); 0 when none.
    int workerProcess() const;

    // The pool the windows' readings go to (tests give one of a worker of
    // their own, whose extensions this process need not know).
    static void useDecoderPool(DecoderPool* pool);

private:
    void startTicket(class RegularFile file, const std::string& extension, std::function<void()> done,
                     const Options& options);
    void finishLater(std::function<void()> done);
    void advance();
    void finish();

    std::unique_ptr<DecodeTicket> ticket_;
    QSocketNotifier* notifier_ = nullptr;
    std::unique_ptr<BusyCursor> busy_;
    std::unique_ptr<Graphic> graphic_;
    std::exception_ptr error_;
    std::function<void()> done_;
    std::function<void(const QImage&)> preview_;
    bool running_ = false;
    unsigned generation_ = 0;
};
