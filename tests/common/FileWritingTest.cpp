// Whole-or-nothing file writes.
#include "common/Errors.h"
#include "common/FileWriting.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Runs writeFileAtomically in a temporary folder of each test's own and checks the target's
// content, its permissions and the errors thrown. Counting the folder's entries afterwards shows a
// leftover working file as a second entry, after a success as after a failure. temp_ has to stay
// declared before folder_, which is initialised from it.
class FileWritingTest : public ::testing::Test {
protected:
    std::size_t entries() const { return std::distance(fs::directory_iterator(folder_), fs::directory_iterator()); }

    TempFolder temp_;
    const fs::path folder_ = temp_.path();
};

TEST_F(FileWritingTest, CreatesAndReplaces)
{
    const fs::path target = folder_ / "photo.jpg";
    writeFileAtomically(target, "first", 5);
    EXPECT_EQ(readFile(target), "first");
    writeFileAtomically(target, "second, longer", 14);
    EXPECT_EQ(readFile(target), "second, longer");
    writeFileAtomically(target, "", 0);
    EXPECT_EQ(fs::file_size(target), 0u);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileWritingTest, ReplacementKeepsThePermissions)
{
    const fs::path target = folder_ / "kept.jpg";
    writeFile(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeFileAtomically(target, "new", 3);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileWritingTest, MissingFolderFailsWithMessage)
{
    const std::string target = (folder_ / "nowhere" / "x.jpg").string();
    EXPECT_CHECK(expectError<EFCreateError>([&] { writeFileAtomically(target, "x", 1); },
                                            "Impossible de créer le fichier " + target));
}

TEST_F(FileWritingTest, FailedWriteLeavesTheOldFileAndNoPartialFile)
{
    // A file size limit makes the write fail half way, as a full disk would.
    const fs::path target = folder_ / "photo.jpg";
    writeFile(target, "the user's original photo");
    const std::string big(1 << 20, 'x');

    struct rlimit saved;
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process; once ignored, a write past the limit returns an error
    // instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops, to 4096 bytes against the 1,048,576 to write: an unprivileged
    // process can't raise a lowered hard limit again.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The outcome is kept and asserted only once the limit and the handler are back, so the limit
    // can't cut the test's own output.
    const Check failed = expectError<EFCreateError>([&] { writeFileAtomically(target, big.data(), big.size()); },
                                                    "Impossible de créer le fichier " + target.string());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_CHECK(failed);
    EXPECT_EQ(readFile(target), "the user's original photo");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileWritingTest, TargetThatIsAFolderFails)
{
    const fs::path target = folder_ / "taken";
    // A file can't be renamed over a directory; the nested folder shows that the target wasn't
    // emptied either.
    fs::create_directories(target / "inside");
    EXPECT_THROW(writeFileAtomically(target, "x", 1), EFCreateError);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(entries(), 1u);
}

} // namespace
