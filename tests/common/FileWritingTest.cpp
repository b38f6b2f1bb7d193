// Whole-or-nothing file writes.
#include "common/Errors.h"
#include "common/FileWriting.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

class FileWritingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("corvelune-write-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::size_t entries() const { return std::distance(fs::directory_iterator(folder_), fs::directory_iterator()); }

    fs::path folder_;
};

TEST_F(FileWritingTest, CreatesAndReplaces)
{
    const fs::path target = folder_ / "photo.jpg";
    writeFileAtomically(target, "first", 5);
    EXPECT_EQ(contents(target), "first");
    writeFileAtomically(target, "second, longer", 14);
    EXPECT_EQ(contents(target), "second, longer");
    writeFileAtomically(target, "", 0);
    EXPECT_EQ(fs::file_size(target), 0u);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileWritingTest, ReplacementKeepsThePermissions)
{
    const fs::path target = folder_ / "kept.jpg";
    put(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeFileAtomically(target, "new", 3);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileWritingTest, MissingFolderFailsWithMessage)
{
    const std::string target = (folder_ / "nowhere" / "x.jpg").string();
    try {
        writeFileAtomically(target, "x", 1);
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.message(), "Impossible de créer le fichier " + target);
    }
}

TEST_F(FileWritingTest, FailedWriteLeavesTheOldFileAndNoPartialFile)
{
    // A file size limit makes the write fail half way, as a full disk would.
    const fs::path target = folder_ / "photo.jpg";
    put(target, "the user's original photo");
    const std::string big(1 << 20, 'x');

    struct rlimit saved;
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    bool failed = false;
    try {
        writeFileAtomically(target, big.data(), big.size());
    } catch (const EFCreateError& e) {
        failed = true;
        EXPECT_EQ(e.message(), "Impossible de créer le fichier " + target.string());
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(failed);
    EXPECT_EQ(contents(target), "the user's original photo");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileWritingTest, TargetThatIsAFolderFails)
{
    const fs::path target = folder_ / "taken";
    fs::create_directories(target / "inside");
    EXPECT_THROW(writeFileAtomically(target, "x", 1), EFCreateError);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(entries(), 1u);
}

} // namespace
