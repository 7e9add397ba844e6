// Writing the settings file: what a plain write would do, never half a file,
// and a failed save leaves the previous file byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sched.h>
#include <sstream>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "src/app/replace_file.h"

namespace fs = std::filesystem;

namespace
{

constexpr uid_t kNobody = 65534;
constexpr int kSkipped = 77; // a child's exit status: the machine does not allow the case

std::string readText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct stat statOf(const fs::path &path)
{
    struct stat status {
    };
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status;
}

// Runs body in a child process and returns its exit status, or 128 plus the
// signal that ended it.
template <typename Body> int inChild(Body body)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Files may not grow beyond bytes in this process from now on, and reaching
// the limit ends it unless the signal is held off.
void limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

class ReplaceFile : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/replace_file_XXXXXX";
        dir = mkdtemp(pattern);
        target = dir / "settings.cfg";
    }
    void TearDown() override
    {
        chmod(dir.c_str(), 0755);
        fs::remove_all(dir);
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    fs::path target;
};

// How a save reaches the file: the usual replacement, or in place because
// the folder takes no new file or because the file has a second name.
enum class Route { Temporary, ClosedFolder, HardLink };

const char *nameOf(Route route)
{
    switch (route) {
    case Route::Temporary:
        return "temporary";
    case Route::ClosedFolder:
        return "closed folder";
    case Route::HardLink:
        return "hard link";
    }
    return "";
}

class ReplaceFileRoutes : public ReplaceFile
{
  protected:
    // Sets the folder up for route around a target holding old text.
    void prepare(Route route, const std::string &old)
    {
        writeText(target, old);
        chmod(target.c_str(), 0666);
        if (route == Route::HardLink)
            fs::create_hard_link(target, dir / "backup.cfg");
        if (route == Route::ClosedFolder)
            chmod(dir.c_str(), 0555);
    }
    // The names the folder should hold afterwards.
    static std::vector<std::string> namesAfter(Route route)
    {
        if (route == Route::HardLink)
            return {"backup.cfg", "settings.cfg"};
        return {"settings.cfg"};
    }
};

// Root may create files anywhere: in a closed folder the save runs as
// another user. False when that user cannot be taken.
bool becomeUserForClosedFolder(Route route)
{
    return route != Route::ClosedFolder || geteuid() != 0 || setuid(kNobody) == 0;
}

TEST_F(ReplaceFile, AFileMadeReadOnlyIsNotWritten)
{
    writeText(target, "old");
    chmod(target.c_str(), 0444);
    EXPECT_EQ(replaceFileContents(target, "new"), EACCES);
    EXPECT_EQ(readText(target), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"settings.cfg"});
}

TEST_F(ReplaceFile, ALinkIsFollowedAndItsTargetReplaced)
{
    fs::create_directory(dir / "real");
    writeText(dir / "real" / "kept.cfg", "old");
    fs::create_symlink("real/kept.cfg", target);
    fs::create_symlink("real/new.cfg", dir / "dangling.cfg");

    EXPECT_EQ(replaceFileContents(target, "new"), 0);
    EXPECT_EQ(replaceFileContents(dir / "dangling.cfg", "created"), 0);

    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(readText(dir / "real" / "kept.cfg"), "new");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.cfg"));
    EXPECT_EQ(readText(dir / "real" / "new.cfg"), "created");
}

TEST_F(ReplaceFileRoutes, EveryRouteWritesExactlyTheNewTextWhetherShorterOrLonger)
{
    const struct {
        std::string old, next;
    } texts[] = {{"old and longer", "new"}, {"old", "new and longer"}, {"", "new"}, {"old", ""}};
    for (const Route route : {Route::Temporary, Route::ClosedFolder, Route::HardLink}) {
        for (const auto &t : texts) {
            SCOPED_TRACE(std::string(nameOf(route)) + ": \"" + t.old + "\" to \"" + t.next + "\"");
            TearDown();
            SetUp();
            prepare(route, t.old);
            const ino_t inode = statOf(target).st_ino;
            const int status = inChild([&] {
                if (!becomeUserForClosedFolder(route))
                    return kSkipped;
                return replaceFileContents(target, t.next);
            });
            EXPECT_EQ(status, 0);
            EXPECT_EQ(readText(target), t.next);
            EXPECT_EQ(entries(), namesAfter(route));
            if (route != Route::Temporary) {
                EXPECT_EQ(statOf(target).st_ino, inode) << "written in place";
            }
            if (route == Route::HardLink) {
                EXPECT_EQ(readText(dir / "backup.cfg"), t.next);
            }
        }
    }
}

// A file-size limit stands for any write error: the first write that reaches
// it fails, with a part of the new text already in the file when the limit is
// beyond 0.
TEST_F(ReplaceFileRoutes, AFileSizeLimitFailsTheSaveAndLeavesTheOldFileByteForByte)
{
    const std::string old = "INV1 1\nINV2 0\nTUNE4 0.5000\n";
    const struct {
        rlim_t limit;
        std::string next;
    } cases[] = {
        {0, "new"},                             // nothing can be written
        {8, "a shorter text\n"},                // 8 bytes overwritten, then the write fails
        {8, old + old},                         // growing: the reserve fails first
        {old.size() + 4, old + "more\n" + old}, // growing just beyond the limit
    };
    for (const Route route : {Route::Temporary, Route::ClosedFolder, Route::HardLink}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(nameOf(route)) + ", limit " + std::to_string(c.limit) +
                         ", new text of " + std::to_string(c.next.size()));
            TearDown();
            SetUp();
            prepare(route, old);
            const int status = inChild([&] {
                if (!becomeUserForClosedFolder(route))
                    return kSkipped;
                limitFileSize(c.limit);
                return replaceFileContents(target, c.next);
            });
            EXPECT_EQ(status, EFBIG);
            EXPECT_EQ(readText(target), old);
            EXPECT_EQ(entries(), namesAfter(route));
        }
    }
}

// A small file system of its own, filled up, in a child that has a mount
// namespace of its own so that nothing stays mounted.
TEST_F(ReplaceFileRoutes, AFullDiskFailsTheSaveAndLeavesTheOldFileByteForByte)
{
    const std::string old(3000, 'o');
    const std::string longer(9000, 'n');
    chmod(dir.c_str(), 0755); // for the user a closed folder is written as
    for (const Route route : {Route::Temporary, Route::ClosedFolder, Route::HardLink}) {
        SCOPED_TRACE(nameOf(route));
        const fs::path mountPoint = dir / "small";
        fs::create_directory(mountPoint);
        const int status = inChild([&] {
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
                return kSkipped;
            const fs::path file = mountPoint / "settings.cfg";
            writeText(file, old);
            chmod(file.c_str(), 0666);
            if (route == Route::HardLink)
                fs::create_hard_link(file, mountPoint / "backup.cfg");
            std::ofstream filler(mountPoint / "filler", std::ios::binary);
            while (filler << std::string(4096, 'f') << std::flush) {
            }
            if (route == Route::ClosedFolder)
                chmod(mountPoint.c_str(), 0555);
            if (!becomeUserForClosedFolder(route))
                return kSkipped;
            if (const int failure = replaceFileContents(file, longer); failure != ENOSPC)
                return 1;
            if (readText(file) != old)
                return 2;
            const auto names = std::distance(fs::directory_iterator(mountPoint), {});
            return names == (route == Route::HardLink ? 3 : 2) ? 0 : 3;
        });
        if (status == kSkipped)
            GTEST_SKIP() << "no tmpfs can be mounted here (needs root and a mount namespace)";
        EXPECT_EQ(status, 0) << "1: not ENOSPC, 2: old file changed, 3: a file left behind";
        fs::remove(mountPoint);
    }
}

TEST_F(ReplaceFile, AFileThatCannotBeKeptWhenItMustBeWrittenInPlaceIsRefusedUntouched)
{
    writeText(target, "old");
    fs::create_hard_link(target, dir / "backup.cfg");
    chmod(target.c_str(), 0222); // may be written, not read: its bytes could not be put back
    chmod(dir.c_str(), 0777);
    const int status = inChild([&] {
        if (geteuid() == 0 && setuid(kNobody) != 0)
            return kSkipped;
        return replaceFileContents(target, "new");
    });
    chmod(target.c_str(), 0644);
    EXPECT_EQ(status, EACCES);
    EXPECT_EQ(readText(target), "old");
}

// As root, the file belongs to someone else first, as a user's file does when
// root saves it.
TEST_F(ReplaceFile, ASaveKeepsOwnerGroupModeAndLinks)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const uid_t owner = 1234;
    const gid_t group = 5678;
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked" : "one name");
        TearDown();
        SetUp();
        writeText(target, "old");
        ASSERT_EQ(chown(target.c_str(), owner, group), 0);
        chmod(target.c_str(), 0640);
        if (linked)
            fs::create_hard_link(target, dir / "backup.cfg");
        const struct stat before = statOf(target);

        EXPECT_EQ(replaceFileContents(target, "new"), 0);

        const struct stat after = statOf(target);
        EXPECT_EQ(readText(target), "new");
        EXPECT_EQ(after.st_uid, owner);
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        if (linked) {
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(readText(dir / "backup.cfg"), "new");
        }
    }
}

// A user saving a file whose group is one the user is not in: a new file
// could not be given that group, so the file is written in place.
TEST_F(ReplaceFile, AGroupThatCannotBeGivenToANewFileIsKeptByWritingInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a file of a group its owner is not in can only be set up by root";
    writeText(target, "old text");
    ASSERT_EQ(chown(target.c_str(), kNobody, 0), 0);
    chmod(target.c_str(), 0664);
    chmod(dir.c_str(), 0777);
    const ino_t inode = statOf(target).st_ino;
    const int status = inChild([&] {
        if (setgid(kNobody) != 0 || setgroups(0, nullptr) != 0 || setuid(kNobody) != 0)
            return kSkipped;
        return replaceFileContents(target, "new");
    });
    ASSERT_NE(status, kSkipped) << "could not become nobody";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readText(target), "new");
    EXPECT_EQ(statOf(target).st_gid, 0u);
    EXPECT_EQ(statOf(target).st_ino, inode);
    EXPECT_EQ(entries(), std::vector<std::string>{"settings.cfg"});
}

// Two copies of the program saving into one folder at the same time.
TEST_F(ReplaceFile, TwoSavesAtOnceNeverFailEachOther)
{
    constexpr int kSaves = 200;
    const std::string texts[] = {std::string(700, 'a') + "\n", std::string(300, 'b') + "\n"};
    std::vector<pid_t> savers;
    for (const std::string &text : texts) {
        const pid_t child = fork();
        if (child == 0) {
            int failed = 0;
            for (int i = 0; i < kSaves; ++i)
                failed += replaceFileContents(target, text) != 0;
            _exit(std::min(failed, 100));
        }
        savers.push_back(child);
    }
    for (const pid_t saver : savers) {
        int status = 0;
        waitpid(saver, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves (at most 100 counted)";
    }
    const std::string final = readText(target);
    EXPECT_TRUE(final == texts[0] || final == texts[1]) << final.size() << " bytes";
    EXPECT_EQ(entries(), std::vector<std::string>{"settings.cfg"});
}

TEST_F(ReplaceFile, OnlyAbandonedTemporaryFilesOfTheFileAreRemoved)
{
    const std::string abandoned = ".settings.cfg.vorx-save-0a1b2c3d4e5f";
    const std::string fresh = ".settings.cfg.vorx-save-1a1b2c3d4e5f";  // a save that began just now
    const std::string locked = ".settings.cfg.vorx-save-2a1b2c3d4e5f"; // a slow save still writing
    const std::vector<std::string> kept = {
        ".other.cfg.vorx-save-0a1b2c3d4e5f",    // another file's
        ".settings.cfg.0a1b2c3d4e5f",           // not of the form
        ".settings.cfg.backup00001",            // a person's own
        ".settings.cfg.backup000001",           // a person's own, twelve characters after the name
        ".settings.cfg.vorx-save-0A1B2C3D4E5F", // not of the form
        ".settings.cfg.vorx-save-0a1b2c3d4e5f0",
    };
    for (const std::string &name : kept)
        writeText(dir / name, "someone's");
    for (const std::string &name : {abandoned, fresh, locked})
        writeText(dir / name, "left behind");
    const timespec longAgo[2] = {{time(nullptr) - 600, 0}, {time(nullptr) - 600, 0}};
    for (const std::string &name : {abandoned, locked})
        ASSERT_EQ(utimensat(AT_FDCWD, (dir / name).c_str(), longAgo, 0), 0);
    const int holder = open((dir / locked).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    EXPECT_EQ(replaceFileContents(target, "new"), 0);
    close(holder);

    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {fresh, locked, "settings.cfg"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(), expected);
    for (const std::string &name : kept)
        EXPECT_EQ(readText(dir / name), "someone's") << name;
}

// A save into a folder through its descriptor, as the remote interface
// saves, beside a folder it must never reach.
class ReplaceFileInFolder : public ReplaceFile
{
  protected:
    void SetUp() override
    {
        ReplaceFile::SetUp();
        fs::create_directory(dir / "folder");
        fs::create_directory(dir / "elsewhere");
        outside = dir / "elsewhere" / "precious.cfg";
        writeText(outside, "precious");
        folder = open((dir / "folder").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        if (replaceFileInFolder(folder, "probe.cfg", "") == ENOSYS)
            GTEST_SKIP() << "the kernel has no openat2";
    }
    void TearDown() override
    {
        close(folder);
        ReplaceFile::TearDown();
    }

    int folder = -1;
    fs::path outside;
};

TEST_F(ReplaceFileInFolder, ANameThatIsALinkIsRefusedAndNeitherItNorItsTargetChanges)
{
    writeText(dir / "folder" / "inside.cfg", "inside");
    fs::create_symlink(outside, dir / "folder" / "out.cfg");
    fs::create_symlink("inside.cfg", dir / "folder" / "alias.cfg");
    fs::create_symlink("missing.cfg", dir / "folder" / "dangling.cfg");
    for (const char *name : {"out.cfg", "alias.cfg", "dangling.cfg"}) {
        EXPECT_EQ(replaceFileInFolder(folder, name, "new"), ELOOP) << name;
        EXPECT_TRUE(fs::is_symlink(dir / "folder" / name)) << name;
    }
    EXPECT_EQ(replaceFileInFolder(folder, "../elsewhere/precious.cfg", "new"), EINVAL);
    EXPECT_EQ(replaceFileInFolder(folder, "..", "new"), EINVAL);
    EXPECT_EQ(readText(outside), "precious");
    EXPECT_EQ(readText(dir / "folder" / "inside.cfg"), "inside");
    EXPECT_FALSE(fs::exists(dir / "folder" / "missing.cfg"));

    EXPECT_EQ(replaceFileInFolder(folder, "inside.cfg", "new"), 0);
    EXPECT_EQ(readText(dir / "folder" / "inside.cfg"), "new");
}

// Another user who may write in the folder swaps the name, by renames, between
// a plain file and a link to a file outside, as fast as it can, while the
// program (root, where the test can be root) saves there over and over. As
// root the swapper runs as nobody in a folder of nobody's and the file outside
// is root's, as in a lab where the program runs as root.
TEST_F(ReplaceFileInFolder, ANameSwappedForALinkWhileSavingNeverLeadsTheSaveOutside)
{
    constexpr int kSwaps = 2000;
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(chown((dir / "folder").c_str(), kNobody, kNobody), 0);
        chmod(dir.c_str(), 0755);
        chmod(outside.c_str(), 0600);
    }
    const struct stat before = statOf(outside);
    auto *swaps = static_cast<std::atomic<int> *>(mmap(
        nullptr, sizeof(std::atomic<int>) * 2, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(swaps, MAP_FAILED);
    std::atomic<int> *done = new (swaps) std::atomic<int>(0);
    std::atomic<int> *stop = new (swaps + 1) std::atomic<int>(0);
    const fs::path name = dir / "folder" / "race.cfg";
    const fs::path link = dir / "folder" / "race.link";
    const fs::path plain = dir / "folder" / "race.plain";
    const pid_t swapper = fork();
    if (swapper == 0) {
        if (asRoot && (setgid(kNobody) != 0 || setgroups(0, nullptr) != 0 || setuid(kNobody) != 0))
            _exit(kSkipped);
        while (stop->load() == 0) {
            const bool toLink = done->load() % 2 == 0;
            const bool made = toLink ? symlink(outside.c_str(), link.c_str()) == 0
                                     : close(open(plain.c_str(), O_WRONLY | O_CREAT, 0666)) == 0;
            if (made && rename((toLink ? link : plain).c_str(), name.c_str()) == 0)
                done->fetch_add(1);
        }
        _exit(0);
    }
    int saved = 0;
    int refused = 0;
    int failedOtherwise = 0;
    while (done->load() < kSwaps) {
        const int failure = replaceFileInFolder(folder, "race.cfg", "written by the save");
        saved += failure == 0;
        refused += failure == ELOOP;
        failedOtherwise += failure != 0 && failure != ELOOP;
    }
    stop->store(1);
    int status = 0;
    waitpid(swapper, &status, 0);
    munmap(swaps, sizeof(std::atomic<int>) * 2);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the swapper could not become nobody";

    const struct stat after = statOf(outside);
    EXPECT_EQ(readText(outside), "precious");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(failedOtherwise, 0);
    EXPECT_GT(saved + refused, 0);
    RecordProperty("saves", saved);
    RecordProperty("refused_as_links", refused);
}

} // namespace
