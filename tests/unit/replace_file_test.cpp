// Writing the settings file: what a plain write would do, never half a file.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "src/app/replace_file.h"

namespace fs = std::filesystem;

namespace
{

constexpr uid_t kNobody = 65534;

std::string readText(const fs::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path &path, const std::string &text)
{
    std::ofstream(path) << text;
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

TEST_F(ReplaceFile, AFileInADirectoryClosedToNewFilesIsWrittenInPlace)
{
    writeText(target, "old and longer");
    chmod(target.c_str(), 0666);
    chmod(dir.c_str(), 0555);
    // Root may create files anywhere: the save runs as another user then.
    const int status = inChild([this] {
        if (geteuid() == 0 && setuid(kNobody) != 0)
            return 2;
        return replaceFileContents(target, "new") == 0 ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readText(target), "new");
    EXPECT_EQ(entries(), std::vector<std::string>{"settings.cfg"});
}

TEST_F(ReplaceFile, AFileSizeLimitFailsTheWriteWithoutEndingTheProcess)
{
    writeText(target, "old");
    const int status = inChild([this] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 2;
        setrlimit(RLIMIT_FSIZE, &limit);
        return replaceFileContents(target, "much more than two bytes") == EFBIG ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readText(target), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"settings.cfg"});
}

TEST_F(ReplaceFile, TemporaryFilesLeftByAKilledSaveAreRemovedByTheNext)
{
    writeText(dir / ".settings.cfg.0a1b2c3d4e5f", "left behind");
    writeText(dir / ".settings.cfg.not-ours", "someone else's");
    writeText(dir / ".other.cfg.0a1b2c3d4e5f", "another file's");

    EXPECT_EQ(replaceFileContents(target, "new"), 0);

    EXPECT_EQ(entries(),
              (std::vector<std::string>{".other.cfg.0a1b2c3d4e5f", ".settings.cfg.not-ours", "settings.cfg"}));
}

} // namespace
