#include "common/Errors.h"
#include "imaging/decoding/DecodeBudget.h"
#include "imaging/decoding/DecoderPool.h"
#include "imaging/decoding/PictureDecoding.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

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
        const char* message;   // empty: opens
    };
    const Case cases[] = {
        {"text-chunks.png", 1, "Image PNG incorrecte"},
        {"frames.pbm", 1, ""},
        {"objects.wmf", 0, "Métafichier incorrect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto begun = std::chrono::steady_clock::now();
        std::string outcome;
        try {
            const std::unique_ptr<Graphic> graphic = decodePictureFile(folder.file(c.file), DecodeMode::Opened);
            ASSERT_TRUE(graphic);
            EXPECT_FALSE(graphic->empty());
        } catch (const Exception& error) {
            outcome = error.message();
        }
        const auto took = std::chrono::steady_clock::now() - begun;
        // The budget, and the tick of the clock that ends a worker past it.
        EXPECT_LT(took, budgetForPixels(c.pixels).time + std::chrono::milliseconds(100));
        if (*c.message)
            EXPECT_TRUE(outcome == c.message || outcome.rfind("Image trop coûteuse à ouvrir", 0) == 0) << outcome;
        else
            EXPECT_EQ(outcome, "");
    }
}
