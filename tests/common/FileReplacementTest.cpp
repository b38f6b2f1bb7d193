// Saving over a file keeps what the user had. The write-fault table runs
// through the three ways the program writes a file: the file writing itself,
// the JPEG save and the PDF export.
#include "common/Errors.h"
#include "common/FileWriting.h"
#include "imaging/JpegImage.h"
#include "pdf/report/PRPanels.h"
#include "pdf/report/PReport.h"

#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <functional>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
const char* const kAttribute = "user.corvelune.note";

// Each writer writes more than one page of the small file system, so that a
// full one refuses it.
struct Writer {
    const char* name;
    std::function<void(const std::string& path)> write;
};

void writePlain(const std::string& path)
{
    const std::string bytes(20000, 'n');
    writeFileAtomically(path, bytes.data(), bytes.size());
}

void writeJpeg(const std::string& path)
{
    QImage noise(96, 96, QImage::Format_RGB888);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width() * 3; ++x)
            noise.scanLine(y)[x] = static_cast<uchar>(random.bounded(256));
    TJPEGImage jpeg;
    jpeg.assignRaster(noise);
    jpeg.setCompressionQuality(100);
    jpeg.saveToFile(path);
}

void writePdf(const std::string& path)
{
    TPReport report;
    report.setClock([] { return PdfDateTime{2024, 1, 31, 12, 0, 0}; });
    report.SetKeywords(std::string(12000, 'k'));
    report.setFileName(path);
    TPRPage page("PRPage1");
    report.BeginDoc();
    report.Print(&page);
    report.EndDoc();
}

const Writer kWriters[] = {{"file", writePlain}, {"jpeg", writeJpeg}, {"pdf", writePdf}};

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void put(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::optional<std::string> attribute(const fs::path& path)
{
    char value[64];
    const ssize_t n = ::getxattr(path.c_str(), kAttribute, value, sizeof value);
    return n < 0 ? std::nullopt : std::optional<std::string>(std::string(value, std::size_t(n)));
}

// Names starting with a dot: our tests make none, a temporary would be one.
std::vector<std::string> dotEntries(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.')
            found.push_back(entry.path().filename().string());
    return found;
}

class Fixture {
public:
    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "corvelune-replace-XXXXXX").string();
        base = ::mkdtemp(pattern.data());
    }
    ~Fixture()
    {
        if (!mounted_.empty())
            ::umount2(mounted_.c_str(), MNT_DETACH);
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(base, ignored))
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(base, ignored);
    }

    // The file the user had: some content, a mode and an attribute.
    fs::path oldFile(const fs::path& path, fs::perms mode = fs::perms(0640))
    {
        put(path, "the user's own bytes");
        fs::permissions(path, mode);
        hasAttribute = ::setxattr(path.c_str(), kAttribute, "kept", 4, 0) == 0;
        return path;
    }

    // A small tmpfs (unmounted with the fixture); fill() then takes its last page.
    std::optional<fs::path> fullFileSystem(std::string& why)
    {
        const fs::path folder = base / "small";
        fs::create_directory(folder);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0) {
            why = std::string("mount -t tmpfs refused: ") + std::strerror(errno);
            return std::nullopt;
        }
        mounted_ = folder;
        return folder;
    }
    static void fill(const fs::path& folder)
    {
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string page(4096, 'f');
        for (int i = 0; i < 64 && filler.write(page.data(), page.size()).flush(); ++i) {
        }
    }

    fs::path base;
    bool hasAttribute = false;

private:
    fs::path mounted_;
};

// What a case made: the name saved to, the file that holds its bytes (the end
// of a link), and the folders that must hold no temporary afterwards.
struct Scene {
    fs::path target;
    fs::path file;
    std::vector<fs::path> folders;
    fs::path otherName;  // a second hard link, if any
};

struct FaultCase {
    const char* name;
    bool refused;  // the save fails with "Impossible de créer le fichier <target>" and changes nothing
    // Makes the scene; none, with the reason in why, to skip.
    std::function<std::optional<Scene>(Fixture&, std::string& why)> make;
    bool asNobody = false;  // saved by an ordinary user, not by root
};

// A folder that nobody may enter, for the saves made as nobody.
std::optional<fs::path> folderForNobody(Fixture& f, std::string& why, fs::perms mode)
{
    if (::geteuid() != 0) {
        why = "needs root to save as another user";
        return std::nullopt;
    }
    fs::permissions(f.base, fs::perms(0755));
    const fs::path folder = f.base / "shared";
    fs::create_directory(folder);
    fs::permissions(folder, mode);
    return folder;
}

const FaultCase kCases[] = {
    {"read_only_folder", true,
     [](Fixture& f, std::string&) -> std::optional<Scene> {
         const fs::path folder = f.base / "locked";
         fs::create_directory(folder);
         const fs::path file = f.oldFile(folder / "photo.jpg");
         fs::permissions(folder, fs::perms(0555));
         return Scene{file, file, {folder}, {}};
     }},
    {"read_only_file", true,
     [](Fixture& f, std::string&) -> std::optional<Scene> {
         const fs::path file = f.oldFile(f.base / "photo.jpg", fs::perms(0444));
         return Scene{file, file, {f.base}, {}};
     }},
    {"full_file_system", true,
     [](Fixture& f, std::string& why) -> std::optional<Scene> {
         const auto folder = f.fullFileSystem(why);
         if (!folder)
             return std::nullopt;
         const fs::path file = f.oldFile(*folder / "photo.jpg");
         Fixture::fill(*folder);
         return Scene{file, file, {*folder}, {}};
     }},
    {"hard_link_on_a_full_file_system", true,
     [](Fixture& f, std::string& why) -> std::optional<Scene> {
         const auto folder = f.fullFileSystem(why);
         if (!folder)
             return std::nullopt;
         const fs::path file = f.oldFile(*folder / "photo.jpg");
         fs::create_hard_link(file, *folder / "second.jpg");
         Fixture::fill(*folder);
         return Scene{file, file, {*folder}, *folder / "second.jpg"};
     }},
    {"symbolic_link", false,
     [](Fixture& f, std::string&) -> std::optional<Scene> {
         fs::create_directory(f.base / "real");
         const fs::path file = f.oldFile(f.base / "real" / "photo.jpg");
         fs::create_symlink("real/photo.jpg", f.base / "photo.jpg");
         return Scene{f.base / "photo.jpg", file, {f.base, f.base / "real"}, {}};
     }},
    {"dangling_link", false,
     [](Fixture& f, std::string&) -> std::optional<Scene> {
         fs::create_directory(f.base / "real");
         fs::create_symlink("real/gone.jpg", f.base / "photo.jpg");
         return Scene{f.base / "photo.jpg", f.base / "real" / "gone.jpg", {f.base, f.base / "real"}, {}};
     }},
    {"hard_link", false,
     [](Fixture& f, std::string&) -> std::optional<Scene> {
         const fs::path file = f.oldFile(f.base / "photo.jpg");
         fs::create_hard_link(file, f.base / "second.jpg");
         return Scene{file, file, {f.base}, f.base / "second.jpg"};
     }},
    {"file_of_another_owner", false,
     [](Fixture& f, std::string& why) -> std::optional<Scene> {
         const fs::path file = f.oldFile(f.base / "photo.jpg", fs::perms(0664));
         if (::geteuid() != 0 || ::chown(file.c_str(), kNobody, kNogroup) != 0) {
             why = "needs root to give the file to nobody";
             return std::nullopt;
         }
         return Scene{file, file, {f.base}, {}};
     }},
    // Someone else's link in a shared sticky folder such as /tmp is not
    // followed: it could make us write any file of theirs choosing.
    {"planted_link_in_a_sticky_folder", true,
     [](Fixture& f, std::string& why) -> std::optional<Scene> {
         const fs::path shared = f.base / "shared";
         fs::create_directory(shared);
         fs::permissions(shared, fs::perms(01777));
         const fs::path file = f.oldFile(f.base / "mine.jpg");
         fs::create_symlink(file, shared / "photo.jpg");
         if (::geteuid() != 0 || ::lchown((shared / "photo.jpg").c_str(), kNobody, kNogroup) != 0) {
             why = "needs root to give the link to nobody";
             return std::nullopt;
         }
         return Scene{shared / "photo.jpg", file, {f.base, shared}, {}};
     }},
    // An ordinary user: what the permissions say, not the mode bits alone.
    {"file_the_user_may_not_write", true,
     [](Fixture& f, std::string& why) -> std::optional<Scene> {
         const auto folder = folderForNobody(f, why, fs::perms(0777));
         if (!folder)
             return std::nullopt;
         const fs::path file = f.oldFile(*folder / "photo.jpg", fs::perms(0644));
         return Scene{file, file, {*folder}, {}};
     },
     true},
    {"folder_the_user_may_not_write", true,
     [](Fixture& f, std::string& why) -> std::optional<Scene> {
         const auto folder = folderForNobody(f, why, fs::perms(0755));
         if (!folder)
             return std::nullopt;
         const fs::path file = f.oldFile(*folder / "photo.jpg", fs::perms(0666));
         return Scene{file, file, {*folder}, {}};
     },
     true},
    // The user may write the file but could not give a new one its owner:
    // it is written over, and stays root's.
    {"shared_file_of_another_owner", false,
     [](Fixture& f, std::string& why) -> std::optional<Scene> {
         const auto folder = folderForNobody(f, why, fs::perms(0777));
         if (!folder)
             return std::nullopt;
         const fs::path file = f.oldFile(*folder / "photo.jpg", fs::perms(0666));
         return Scene{file, file, {*folder}, {}};
     },
     true},
};

// Runs the writer in a child process that is nobody; gives the error message, if any.
std::optional<std::string> writeAsNobody(const Writer& writer, const std::string& path)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string message;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0) {
            message = "could not become nobody";
        } else {
            try {
                writer.write(path);
            } catch (const Exception& e) {
                message = e.message();
            } catch (...) {
                message = "another exception";
            }
        }
        const ssize_t written = ::write(channel[1], message.data(), message.size());
        ::_exit(written == ssize_t(message.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, std::size_t(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed";
    return message.empty() ? std::nullopt : std::optional(message);
}

class FileReplacementTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(FileReplacementTest, KeepsWhatTheUserHad)
{
    const Writer& writer = kWriters[std::get<0>(GetParam())];
    const FaultCase& fault = kCases[std::get<1>(GetParam())];
    Fixture fixture;

    // The bytes the writer makes, written into a plain folder first.
    fs::create_directory(fixture.base / "reference");
    writer.write((fixture.base / "reference" / "out").string());
    const std::string expected = contents(fixture.base / "reference" / "out");
    ASSERT_GT(expected.size(), 8192u);

    std::string why;
    const std::optional<Scene> scene = fault.make(fixture, why);
    if (!scene)
        GTEST_SKIP() << why;
    const bool existed = fs::exists(scene->file);
    struct stat before {};
    ::stat(scene->file.c_str(), &before);
    const std::optional<std::string> linkText =
        fs::is_symlink(scene->target) ? std::optional(fs::read_symlink(scene->target).string()) : std::nullopt;

    std::optional<std::string> error;
    if (fault.asNobody) {
        error = writeAsNobody(writer, scene->target.string());
    } else {
        try {
            writer.write(scene->target.string());
        } catch (const EFCreateError& e) {
            error = e.message();
        }
    }

    if (fault.refused) {
        EXPECT_EQ(error.value_or("no error"), "Impossible de créer le fichier " + scene->target.string());
        EXPECT_TRUE(contents(scene->file) == "the user's own bytes") << "the old bytes changed";
    } else {
        EXPECT_FALSE(error) << *error;
        EXPECT_TRUE(contents(scene->file) == expected) << "the file does not hold the new bytes";
    }
    // The link, when there was one, stays a link to the same place.
    if (linkText) {
        ASSERT_TRUE(fs::is_symlink(scene->target));
        EXPECT_EQ(fs::read_symlink(scene->target).string(), *linkText);
    }
    if (existed) {
        struct stat after {};
        ASSERT_EQ(::stat(scene->file.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        if (fixture.hasAttribute)
            EXPECT_EQ(attribute(scene->file).value_or("lost"), "kept");
    }
    // Every name of a hard-linked file sees the same (new or old) bytes.
    if (!scene->otherName.empty()) {
        EXPECT_TRUE(fs::equivalent(scene->file, scene->otherName));
        EXPECT_TRUE(contents(scene->otherName) == contents(scene->file));
    }
    for (const fs::path& folder : scene->folders)
        EXPECT_TRUE(dotEntries(folder).empty()) << "temporary left in " << folder << ": " << dotEntries(folder).front();
}

INSTANTIATE_TEST_SUITE_P(Faults, FileReplacementTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kWriters))),
                                            ::testing::Range(0, int(std::size(kCases)))),
                         [](const auto& info) {
                             return std::string(kWriters[std::get<0>(info.param)].name) + "_"
                                    + kCases[std::get<1>(info.param)].name;
                         });

// ---- Temporaries -------------------------------------------------------------

// A save killed half way, as by a crash: a child process whose file-size
// limit stops it inside the write. Gives the names that it left behind.
std::vector<std::string> killedSave(const fs::path& target)
{
    const std::vector<std::string> before = dotEntries(target.parent_path());
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const std::string big(1 << 20, 'x');
        try {
            writeFileAtomically(target.string(), big.data(), big.size());
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not killed";
    std::vector<std::string> left;
    for (const std::string& name : dotEntries(target.parent_path()))
        if (std::find(before.begin(), before.end(), name) == before.end())
            left.push_back(name);
    return left;
}

void makeOld(const fs::path& path)
{
    const timeval twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ::lutimes(path.c_str(), twoMinutesAgo);
}

TEST(StaleTemporaries, OnlyOursAndOnlyThoseOfKilledSavesAreRemovedByTheNextSave)
{
    Fixture fixture;
    const fs::path folder = fixture.base;
    const std::vector<std::string> stale = killedSave(folder / "photo.jpg");
    // Killed a moment ago: the save that follows within the minute takes it too.
    const std::vector<std::string> fresh = killedSave(folder / "photo.jpg");
    const std::vector<std::string> nowAFolder = killedSave(folder / "second.jpg");
    const std::vector<std::string> nowALink = killedSave(folder / "third.jpg");
    const std::vector<std::string> notOurs = killedSave(folder / "fourth.jpg");
    for (const auto* left : {&stale, &fresh, &nowAFolder, &nowALink, &notOurs})
        ASSERT_EQ(left->size(), 1u);

    // Entries that look like ours but are not ours to remove, all old: the
    // user's lookalike files, a folder and a link under one of our names,
    // and, as root, a temporary of another user.
    put(folder / ".config.backup", "keep me");
    put(folder / ".photo.jpg.ABCDEF", "keep me too");
    fs::remove(folder / nowAFolder[0]);
    fs::create_directory(folder / nowAFolder[0]);
    fs::remove(folder / nowALink[0]);
    fs::create_symlink("photo.jpg", folder / nowALink[0]);
    const bool root = ::geteuid() == 0;
    if (root)
        ASSERT_EQ(::chown((folder / notOurs[0]).c_str(), kNobody, kNogroup), 0);
    for (const std::string& name : std::vector<std::string>{stale[0], nowAFolder[0], nowALink[0], notOurs[0],
                                                            ".config.backup", ".photo.jpg.ABCDEF"})
        makeOld(folder / name);

    // A save under way in this very process, its temporary as young.
    AtomicFileWriter underWay((folder / "fifth.jpg").string());
    underWay.write("half", 4);
    const std::vector<std::string> live = dotEntries(folder);

    // The next save into the folder, of whatever file.
    writeFileAtomically((folder / "unrelated.pdf").string(), "pdf", 3);

    EXPECT_FALSE(fs::exists(folder / stale[0])) << "the stale temporary stayed";
    EXPECT_FALSE(fs::exists(folder / fresh[0])) << "the temporary of a save killed a moment ago stayed";
    for (const std::string& name : live)
        if (name.rfind(".fifth.jpg.", 0) == 0)
            EXPECT_TRUE(fs::exists(folder / name)) << "the temporary of a save under way went";
    underWay.commit();
    EXPECT_EQ(contents(folder / "fifth.jpg"), "half");
    EXPECT_EQ(contents(folder / ".config.backup"), "keep me");
    EXPECT_EQ(contents(folder / ".photo.jpg.ABCDEF"), "keep me too");
    EXPECT_TRUE(fs::is_directory(folder / nowAFolder[0]));
    EXPECT_TRUE(fs::is_symlink(folder / nowALink[0]));
    if (root)
        EXPECT_TRUE(fs::exists(folder / notOurs[0])) << "another user's file went";
}

// ---- Hard links killed in the middle ---------------------------------------------

// A large save of a file with three names, killed at a moment after it
// began (-1: not killed). Right after the kill each name holds the old
// content or the new one whole, or a whole copy of the old content lies
// beside them; after the next save into the folder every name holds one of
// the two whole and nothing of ours is left.
class KilledLinkedSave : public ::testing::TestWithParam<int> {};

TEST_P(KilledLinkedSave, EveryNameHoldsOneContentWhole)
{
    Fixture fixture;
    const fs::path folder = fixture.base;
    const std::vector<fs::path> names{folder / "photo.jpg", folder / "copie.jpg", folder / "autre" };
    const std::string oldContent(24 << 20, 'o');
    std::string newContent(40 << 20, 'n');
    newContent.front() = 'N';
    put(names[0], oldContent);
    for (std::size_t i = 1; i < names.size(); ++i)
        fs::create_hard_link(names[0], names[i]);

    const pid_t child = ::fork();
    if (child == 0) {
        try {
            writeFileAtomically(names[0].string(), newContent.data(), newContent.size());
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    const int microseconds = GetParam();
    if (microseconds >= 0) {
        ::usleep(useconds_t(microseconds));
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);

    const auto whole = [&](const fs::path& name) {
        const std::string now = contents(name);
        return now == oldContent || now == newContent;
    };
    bool copyBeside = false;
    for (const std::string& name : dotEntries(folder))
        copyBeside = copyBeside || contents(folder / name) == oldContent;
    for (const fs::path& name : names)
        EXPECT_TRUE(whole(name) || copyBeside) << name << " torn, and no copy of the old content beside it";

    writeFileAtomically((folder / "suivant.pdf").string(), "pdf", 3);
    for (const fs::path& name : names)
        EXPECT_TRUE(whole(name)) << name << " torn after the next save";
    EXPECT_EQ(contents(names[0]), contents(names[1]));
    EXPECT_TRUE(dotEntries(folder).empty()) << dotEntries(folder).front();
    EXPECT_EQ(fs::hard_link_count(names[0]), names.size());
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledLinkedSave, ::testing::Values(0, 2000, 10000, 30000, 60000, 120000, 250000, -1),
                         [](const auto& info) {
                             return info.param < 0 ? std::string("notKilled") : "after" + std::to_string(info.param) + "us";
                         });

// ---- Long names ---------------------------------------------------------------

class LongNameTest : public ::testing::TestWithParam<int> {};

TEST_P(LongNameTest, A255ByteNameIsWritten)
{
    const Writer& writer = kWriters[GetParam()];
    Fixture fixture;
    // 255 bytes of plain letters, and 254 bytes of two-byte letters.
    std::string accented;
    while (accented.size() < 250)
        accented += "é";
    for (const std::string& name : {std::string(251, 'a') + ".jpg", accented + ".jpg"}) {
        ASSERT_LE(name.size(), 255u);
        const fs::path target = fixture.base / name;
        put(target, "the user's own bytes");
        EXPECT_NO_THROW(writer.write(target.string())) << name.size() << " bytes";
        EXPECT_TRUE(contents(target) != "the user's own bytes") << "not written";
        EXPECT_TRUE(dotEntries(fixture.base).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, LongNameTest, ::testing::Range(0, int(std::size(kWriters))),
                         [](const auto& info) { return std::string(kWriters[info.param].name); });

TEST(LongNames, TheTemporaryOfA255ByteNameFitsAndCutsNoLetter)
{
    Fixture fixture;
    std::string accented;
    while (accented.size() < 250)
        accented += "é";
    const std::vector<std::string> left = killedSave(fixture.base / (accented + ".jpg"));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_LE(left[0].size(), 255u);
    // Whole two-byte letters only: the name part holds an even count of bytes.
    const std::string namePart = left[0].substr(1, left[0].size() - 8);
    EXPECT_EQ(namePart.size() % 2, 0u);
    EXPECT_EQ(accented.rfind(namePart, 0), 0u);
}

} // namespace
