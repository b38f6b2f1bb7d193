#include "common/Errors.h"
#include "imaging/FileReading.h"
#include "imaging/decoding/DecoderPool.h"
#include "tests/support/TempFolder.h"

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

std::string statusLine(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return line;
    return {};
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
        ticket->take();
        outcome.message = "(décodée)";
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
        {"loop", "Image trop coûteuse à ouvrir (fault)."},
        {"allocate", "Image trop coûteuse à ouvrir (fault)."},
        // The sandbox refuses, the decoder sees the refusal.
        {"open", "open refusé : Operation not permitted"},
        {"create", "creat refusé : Operation not permitted"},
        {"connect", "socket refusé : Operation not permitted"},
        {"exec", "execve refusé : Operation not permitted"},
    };
    TempFolder folder;
    DecoderPool pool(FAULTY_DECODER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const Outcome outcome = decodeFault(pool, folder, c.order);
        EXPECT_EQ(outcome.message, c.message);
        // Within the floor budget (and the sanitizers' slower one), plus the kill.
        EXPECT_LT(outcome.took.count(), budgetForPixels(0).time.count() + 1000);
        const bool failedInWorker = std::string(c.message).find("refusé") == std::string::npos;
        if (failedInWorker)
            EXPECT_TRUE(processGone(outcome.worker)) << "worker " << outcome.worker << " left behind";
        expectStillAnswering(pool, folder);
    }
    EXPECT_FALSE(std::ifstream("/tmp/corvelune-fault-created").good());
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
