// Files written piece by piece, whole or not at all.
#include "common/Errors.h"
#include "common/FileWriting.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Tests a writer whose bytes reach the target only at commit, and the one-call save built for the
// same promise. Each test gets an empty folder from SetUp, with target_ as a name in it that does
// not exist yet. The checks come in pairs: contents() tells whether the target holds the old or
// the new bytes, and entries() whether a temporary was left beside it.
class AtomicFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process get the same name again, hence the remove_all first.
        folder_ = fs::temp_directory_path() / ("corvelune-atomic-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        target_ = folder_ / "export.pdf";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look alike here.
    static std::string contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Counts hidden names as well, as directory_iterator leaves out only "." and "..", so a
    // temporary starting with a dot is seen.
    std::size_t entries() const { return std::distance(fs::directory_iterator(folder_), fs::directory_iterator()); }

    fs::path folder_;
    fs::path target_;
};

TEST_F(AtomicFileWriterTest, CommitReplacesTheFileWithAllThePieces)
{
    put(target_, "the old file");
    // Mode 0640; under the common umask 022 a new file would get 0644, so the check after the
    // commit shows that the old mode was carried over.
    fs::permissions(target_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        AtomicFileWriter writer(target_);
        writer.write("%PDF", 4);
        writer.write(" and the rest", 13);
        // Nothing shows before the commit.
        EXPECT_EQ(contents(target_), "the old file");
        // The old file and the temporary, which therefore lies in the target's own folder.
        EXPECT_EQ(entries(), 2u);
        writer.commit();
    }
    EXPECT_EQ(contents(target_), "%PDF and the rest");
    EXPECT_EQ(fs::status(target_).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileWriterTest, TruncateStartsAgain)
{
    AtomicFileWriter writer(target_);
    writer.write("first try", 9);
    writer.truncate();
    // Shorter than the first text on purpose: if truncate only went back to the start without
    // cutting, the file would read "secondtry".
    writer.write("second", 6);
    writer.commit();
    EXPECT_EQ(contents(target_), "second");
}

TEST_F(AtomicFileWriterTest, WithoutCommitNothingChanges)
{
    const std::vector<std::pair<const char*, std::function<void(AtomicFileWriter&)>>> endings{
        {"destroyed", [](AtomicFileWriter&) {}},
        {"discarded", [](AtomicFileWriter& writer) { writer.discard(); }},
    };
    for (const auto& [label, end] : endings) {
        SCOPED_TRACE(label);
        for (const bool existed : {true, false}) {
            fs::remove(target_);
            if (existed)
                put(target_, "the old file");
            {
                // The inner block ends the writer before the checks. After discard() the
                // destructor still runs, so the two together must also leave nothing behind.
                AtomicFileWriter writer(target_);
                writer.write("half", 4);
                end(writer);
            }
            EXPECT_EQ(fs::exists(target_), existed);
            if (existed)
                EXPECT_EQ(contents(target_), "the old file");
            EXPECT_EQ(entries(), existed ? 1u : 0u);
        }
    }
}

TEST_F(AtomicFileWriterTest, FailuresLeaveTheOldFileAndNoTemporary)
{
    const std::string message = "Impossible de créer le fichier " + target_.string();
    const std::string big(1 << 20, 'x');
    const std::vector<std::pair<const char*, std::function<void()>>> failures{
        {"write past a full disk",
         [&] {
             AtomicFileWriter writer(target_);
             // Declared after the writer, so when write throws, the limit is destroyed before the
             // writer is.
             FileSizeLimit limit(4096);
             writer.write(big.data(), big.size());
         }},
        {"rename over a folder",
         [&] {
             fs::remove(target_);
             // A file cannot be renamed over a folder, so the failure comes only at commit, after
             // a write that went well. "inside" shows later that the folder was left as it was.
             fs::create_directories(target_ / "inside");
             AtomicFileWriter writer(target_);
             writer.write("x", 1);
             writer.commit();
         }},
    };
    for (const auto& [label, fail] : failures) {
        SCOPED_TRACE(label);
        // remove_all, because the rename case leaves a folder with something in it, which a plain
        // remove would refuse; the cases can thus stand in any order.
        fs::remove_all(target_);
        put(target_, "the old file");
        try {
            fail();
            ADD_FAILURE() << "no error";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.message(), message);
        }
        if (fs::is_directory(target_))
            EXPECT_TRUE(fs::is_directory(target_ / "inside"));
        else
            EXPECT_EQ(contents(target_), "the old file");
        // Either the old file or the folder, counted without what is inside it; a second entry
        // would be the temporary.
        EXPECT_EQ(entries(), 1u);
    }
}

TEST_F(AtomicFileWriterTest, MissingFolderFailsAtOnce)
{
    const std::string target = (folder_ / "nowhere" / "x.pdf").string();
    try {
        // The constructor itself has to throw, before any write, and must not create the missing
        // folder.
        AtomicFileWriter writer(target);
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.message(), "Impossible de créer le fichier " + target);
    }
    EXPECT_EQ(entries(), 0u);
}

}  // namespace

// Saves of several threads into one folder: each one's clean-up of killed
// saves' temporaries must never take another live save's file for one.
TEST_F(AtomicFileWriterTest, SavesOfManyThreadsIntoOneFolderAllSucceed)
{
    // Each thread saves over its own f<t>.jpg 40 times, 320 saves in all, so the threads share the
    // folder but no target.
    constexpr int kThreads = 8, kSaves = 40;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t]() {
            for (int i = 0; i < kSaves; ++i) {
                const std::string text = "thread " + std::to_string(t) + " save " + std::to_string(i);
                try {
                    writeFileAtomically((folder_ / ("f" + std::to_string(t) + ".jpg")).string(), text.data(), text.size());
                } catch (const Exception&) {
                    // Counted rather than let out, since an exception that leaves a thread's
                    // function ends the whole program.
                    ++failures;
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    // One file per thread and no temporary; each must hold the text of its thread's last save,
    // number 39.
    EXPECT_EQ(entries(), std::size_t(kThreads));
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(contents(folder_ / ("f" + std::to_string(t) + ".jpg")), "thread " + std::to_string(t) + " save " + std::to_string(kSaves - 1));
}
