#include "common/Errors.h"
#include "imaging/workers/DecodeBudget.h"
#include "imaging/decoding/DecoderPool.h"
#include "imaging/decoding/PictureDecoding.h"
#include "imaging/readers/PictureReaders.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

// Files that cost a decoder far more than their picture's size warrants, made
// at test time by make_bombs.py, each ending within its budget: opened when
// valid, else refused with a French message.
TEST(DecodingBombs, eachEndsWithinItsBudget)
{
    // Workers started (and ready) before the clock of the first file runs.
    DecoderPool::shared().prestart();
    TempFolder folder;
    const ToolRun made = runTool({"python3", MAKE_BOMBS, folder.path().string()}, {.timeoutMs = 300000});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    struct Case {
        const char* file;
        std::int64_t pixels;   // the picture's declared size: its budget
        const char* message;   // empty: opens; else this or the budget's own; null: opens or the budget's
    };
    constexpr std::int64_t photo = 6000 * 4000;
    const Case cases[] = {
        {"text-chunks.png", 1, "Image PNG incorrecte"},
        {"frames.pbm", 1, ""},
        {"objects.wmf", 0, "Métafichier incorrect"},
        {"tiles.tif", 2048 * 2048, nullptr},
        {"grid.avif", 4096 * 4096, nullptr},
        {"frames.jxl", 1024 * 1024, nullptr},
        // Valid photos open within the budget of their size.
        {"large.pcx", photo, ""},
        {"large.psd", photo, ""},
        {"large-alpha.jxl", photo, ""},
        {"large-alpha.avif", photo, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto begun = std::chrono::steady_clock::now();
        const std::string extension = pictureExtensionOf(c.file);
        std::string outcome;
        std::chrono::milliseconds heldBack{0};
        try {
            std::unique_ptr<Graphic> graphic;
            if (readInProcess(extension)) {
                graphic = decodePictureFile(folder.file(c.file), DecodeMode::Opened);
            } else {
                const std::unique_ptr<DecodeTicket> ticket =
                    DecoderPool::shared().start(RegularFile::open(folder.file(c.file)), extension, DecodeMode::Opened);
                try {
                    graphic = ticket->take();
                } catch (...) {
                    heldBack = ticket->workerTicket().heldBack();
                    throw;
                }
                heldBack = ticket->workerTicket().heldBack();
            }
            ASSERT_TRUE(graphic);
            EXPECT_FALSE(graphic->empty());
        } catch (const Exception& error) {
            outcome = error.message();
        }
        const auto took = std::chrono::steady_clock::now() - begun;
        std::cout << c.file << ": " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                  << " ms, " << (outcome.empty() ? "opened" : outcome) << "\n";
        // The budget, the time other work on the machine held the worker back
        // (which its deadline grants), and the tick of the clock that ends a
        // worker past it, the kill and the wait for it.
        EXPECT_LT(took, budgetForPicture(c.pixels, extension).time + heldBack + std::chrono::milliseconds(300));
        const std::string costly = "Image trop coûteuse à ouvrir (" + pictureKindName(pictureExtensionOf(c.file)) + ").";
        if (!c.message)
            EXPECT_TRUE(outcome.empty() || outcome == costly) << outcome;
        else if (*c.message)
            // A sanitizer's build grants more time: there a decoder may end
            // its work on the file within it.
            EXPECT_TRUE(outcome == c.message || outcome == costly || (budgetFactor() > 1 && outcome.empty()))
                << outcome;
        else
            EXPECT_EQ(outcome, "");
    }
}

// On a machine busy with other work a valid photo takes longer by the clock
// than its budget grants, and still opens: what holds its worker back is not
// counted against it.
TEST(DecodingBombs, aValidPhotoOpensOnAMachineBusyWithOtherWork)
{
    DecoderPool::shared().prestart();
    TempFolder folder;
    const std::string photo = folder.file("large.pcx");
    const ToolRun made = runTool({"/usr/bin/convert", "-size", "6000x4000", "gradient:red-blue", photo});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    // Three threads of other work for each processor this test may use.
    cpu_set_t usable;
    const int processors = ::sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 1;
    std::atomic<bool> busy{true};
    std::vector<std::thread> others;
    for (int i = 0; i < 3 * std::max(1, processors); ++i)
        others.emplace_back([&busy] {
            while (busy.load(std::memory_order_relaxed)) {
            }
        });
    std::string outcome;
    const auto begun = std::chrono::steady_clock::now();
    try {
        const std::unique_ptr<Graphic> graphic = decodePictureFile(photo, DecodeMode::Opened);
        ASSERT_TRUE(graphic);
        EXPECT_EQ(graphic->width(), 6000);
    } catch (const Exception& error) {
        outcome = error.message();
    }
    const auto took = std::chrono::steady_clock::now() - begun;
    busy = false;
    for (std::thread& other : others)
        other.join();
    std::cout << "large.pcx, machine busy: " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
              << " ms\n";
    EXPECT_EQ(outcome, "");
}
