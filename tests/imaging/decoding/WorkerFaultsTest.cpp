#include "common/Errors.h"
#include "imaging/plain/FileReading.h"
#include "imaging/decoding/DecoderPool.h"
#include "imaging/decoding/PictureDecoding.h"
#include "imaging/readers/PictureReaders.h"
#include "tests/support/TempFolder.h"

#include "tests/support/ProcessStatus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

std::string written(const TempFolder& folder, const std::string& name, const std::string& content)
{
    const std::string path = folder.file(name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

bool processGone(pid_t pid)
{
    struct stat seen;
    return pid > 0 && ::stat(("/proc/" + std::to_string(pid)).c_str(), &seen) != 0;
}

// What one decode of a .fault file gave: the message, and the worker it ran in.
struct Outcome {
    std::string message;
    pid_t worker = 0;
    std::chrono::milliseconds took{0};
};

Outcome decodeFault(DecoderPool& pool, const TempFolder& folder, const std::string& order)
{
    const std::string path = written(folder, order + ".fault", order + "\n");
    const auto begun = std::chrono::steady_clock::now();
    std::unique_ptr<DecodeTicket> ticket = pool.start(RegularFile::open(path), "fault", DecodeMode::Opened);
    Outcome outcome;
    try {
        // The worker is known once the request went out.
        outcome.worker = ticket->workerProcess();
        const std::unique_ptr<Graphic> graphic = ticket->take();
        outcome.message = "décodée " + std::to_string(graphic->width()) + " x " + std::to_string(graphic->height());
    } catch (const Exception& error) {
        outcome.message = error.message();
    }
    outcome.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun);
    return outcome;
}

// After a fault, the program still answers: the next picture decodes.
void expectStillAnswering(DecoderPool& pool, const TempFolder& folder)
{
    const std::string path = written(folder, "fine.fault", "fine\n");
    const std::unique_ptr<Graphic> graphic = pool.decode(RegularFile::open(path), "fault", DecodeMode::Opened);
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->width(), 3);
    EXPECT_EQ(graphic->height(), 2);
}

} // namespace

TEST(WorkerFaults, eachFaultEndsWithAFrenchMessageAndNoWorkerLeft)
{
    struct Case {
        const char* order;
        const char* message;
    };
    // The kind of .fault files has no name of its own: the messages say "fault".
    const Case cases[] = {
        {"crash", "Image fault incorrecte."},
        {"abort", "Image fault incorrecte."},
        {"exit", "Image fault incorrecte."},
        {"nonsense", "Image fault incorrecte."},
        {"garbage", "Image fault incorrecte."},
        // Words of a worker's own, or a text the program does not have.
        {"words", "Image fault incorrecte."},
        {"lie", "Image fault incorrecte."},
        {"loop", "Image trop coûteuse à ouvrir (fault)."},
        {"allocate", "Image trop coûteuse à ouvrir (fault)."},
        // The sandbox refuses, the decoder sees the refusal: a picture EPERM
        // pixels wide and 7 high.
        {"open", "décodée 1 x 7"},
        {"create", "décodée 1 x 7"},
        {"connect", "décodée 1 x 7"},
        {"exec", "décodée 1 x 7"},
    };
    TempFolder folder;
    DecoderPool pool(FAULTY_DECODER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const Outcome outcome = decodeFault(pool, folder, c.order);
        EXPECT_EQ(outcome.message, c.message);
        // Within the floor budget (and the sanitizers' slower one), as long
        // as other tests on the machine hold the worker back, plus the kill.
        EXPECT_LT(outcome.took.count(), budgetForPixels(0).time.count() * kMostHeldBackFactor + 1000);
        const bool failedInWorker = std::string(c.message).rfind("décodée", 0) != 0;
        if (failedInWorker)
            EXPECT_TRUE(processGone(outcome.worker)) << "worker " << outcome.worker << " left behind";
        expectStillAnswering(pool, folder);
    }
    EXPECT_FALSE(std::ifstream("/tmp/corvelune-fault-created").good());
}

// A worker says why it failed by codes: every refusal of every reader comes
// back in the words the reader used in this process.
TEST(WorkerFaults, aReadersRefusalKeepsItsWordsThroughTheWorker)
{
    // A bitmap header declaring 60000 x 60000 pixels: too large for memory.
    std::string huge("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18);
    for (std::uint32_t v : {60000u, 60000u, 0x180001u, 0u, 0u, 0u, 0u, 0u, 0u})
        huge.append(reinterpret_cast<const char*>(&v), 4);
    const struct {
        const char* extension;  // empty: every extension read by a worker
        std::string bytes;
    } cases[] = {
        {"", "rien d'une image\n"},
        {"jpg", std::string("\xff\xd8\xff\xc0\0\x02\xff\xd9", 8)},  // a frame header cut short
        {"bmp", huge},
    };
    TempFolder folder;
    int compared = 0;
    for (const auto& c : cases)
        for (const std::string& extension : pictureReaderExtensions()) {
            if (readInProcess(extension) || (*c.extension && extension != c.extension))
                continue;
            SCOPED_TRACE(extension + " " + std::to_string(c.bytes.size()));
            const std::string path = written(folder, "x." + extension, c.bytes);
            std::string here, there;
            try {
                readPictureBytes(QByteArray::fromStdString(c.bytes), extension);
            } catch (const Exception& error) {
                here = error.message();
            }
            try {
                decodePictureFile(path);
            } catch (const Exception& error) {
                there = error.message();
            }
            EXPECT_FALSE(here.empty());
            EXPECT_EQ(there, here);
            ++compared;
        }
    EXPECT_GT(compared, 30);
}

TEST(WorkerFaults, cancelKillsTheWorkerAtOnce)
{
    TempFolder folder;
    DecoderPool pool(FAULTY_DECODER);
    const std::string path = written(folder, "loop.fault", "loop\n");
    std::unique_ptr<DecodeTicket> ticket = pool.start(RegularFile::open(path), "fault", DecodeMode::Opened);
    const pid_t worker = ticket->workerProcess();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(ticket->advance());
    ticket->cancel();
    EXPECT_TRUE(ticket->finished());
    EXPECT_TRUE(processGone(worker));
    EXPECT_THROW(ticket->take(), EAbort);
    expectStillAnswering(pool, folder);
}

TEST(WorkerFaults, aDecodingWorkerRunsWithoutNewPrivilegesUnderAFilter)
{
    TempFolder folder;
    DecoderPool pool(FAULTY_DECODER);
    // Declares a picture of 24 megapixels, then decodes for ever.
    const std::string path = written(folder, "slow.fault", "slow\n");
    std::unique_ptr<DecodeTicket> ticket = pool.start(RegularFile::open(path), "fault", DecodeMode::Opened);
    for (int i = 0; i < 30 && !ticket->advance(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(ticket->finished());
    const pid_t worker = ticket->workerProcess();
    EXPECT_EQ(statusLine(worker, "NoNewPrivs"), "NoNewPrivs:\t1");
    EXPECT_EQ(statusLine(worker, "Seccomp"), "Seccomp:\t2");
    ticket->cancel();
}
