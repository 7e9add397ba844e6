// vorx-usb-emulator as scripts run it: its control socket answers every line
// while the command runs, a replug comes back as a new device, SIGUSR1
// replugs or toggles the plug, and its exit status is the command's.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char **environ;

namespace
{

namespace fs = std::filesystem;

const std::string kPowerOnState =
    "plugged 1 bitmode 0 mask 0x00 setup 0 0 reg 00000000 dac 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";

// This process's environment without its own testbed: the emulator sets up one of its own.
std::vector<char *> environmentWithoutTestbed()
{
    std::vector<char *> environment;
    for (char **entry = environ; *entry; ++entry)
        if (std::string_view(*entry).rfind("UMOCKDEV_DIR=", 0) != 0)
            environment.push_back(*entry);
    environment.push_back(nullptr);
    return environment;
}

int statusOf(int waitStatus)
{
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

// The emulator started with these arguments; its messages are read as they come.
class Emulator
{
  public:
    explicit Emulator(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), VORX_USB_EMULATOR);
        std::vector<char *> argv;
        for (std::string &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::vector<char *> environment = environmentWithoutTestbed();
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environment.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        messages_ = ::fdopen(pipeEnds[0], "r");
    }

    ~Emulator()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        std::fclose(messages_);
    }

    bool started() const { return pid_ > 0; }

    // Reads the emulator's messages until one holds `text`; false when they end first.
    bool waitForMessage(const std::string &text)
    {
        char line[512];
        while (std::fgets(line, sizeof line, messages_))
            if (std::string(line).find(text) != std::string::npos)
                return true;
        return false;
    }

    void signal(int number) { ::kill(pid_, number); }

    int exitStatus()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return statusOf(status);
    }

  private:
    pid_t pid_ = -1;
    std::FILE *messages_ = nullptr;
};

// A client of the control socket.
class ControlClient
{
  public:
    explicit ControlClient(const fs::path &path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~ControlClient() { ::close(fd_); }

    bool connected() const { return connected_; }

    void send(const std::string &text)
    {
        EXPECT_EQ(::write(fd_, text.data(), text.size()), ssize_t(text.size()));
    }

    std::string replyLine()
    {
        std::string line;
        char c = 0;
        while (::read(fd_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    std::string ask(const std::string &command)
    {
        send(command + "\n");
        return replyLine();
    }

  private:
    int fd_;
    bool connected_ = false;
};

class EmulatedUsbEmulatorProcess : public testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vorx-emulator-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory = pattern;
        socketPath = directory / "control.sock";
    }
    void TearDown() override { fs::remove_all(directory); }

    fs::path directory;
    fs::path socketPath;
};

} // namespace

TEST_F(EmulatedUsbEmulatorProcess, TheControlSocketAnswersEveryLineWhileTheCommandRunsAndIsRemovedAtExit)
{
    Emulator emulator({"--control", socketPath.string(), "--", "sleep", "60"});
    ASSERT_TRUE(emulator.started());
    ASSERT_TRUE(emulator.waitForMessage("control socket at"));
    ControlClient client(socketPath);
    ASSERT_TRUE(client.connected());

    EXPECT_EQ(client.ask("state"), kPowerOnState);
    EXPECT_EQ(client.ask("replug 20"), "ok");
    ASSERT_TRUE(emulator.waitForMessage("unplugged"));
    ASSERT_TRUE(emulator.waitForMessage("plugged in as device 003")) << "a new device number";
    EXPECT_EQ(client.ask("state"), kPowerOnState);

    client.send("frob\nstate\n"); // two lines in one piece: two replies in order
    EXPECT_EQ(client.replyLine(), "error unknown command");
    EXPECT_EQ(client.replyLine(), kPowerOnState);
    ControlClient second(socketPath);
    EXPECT_EQ(second.ask("unplug"), "ok");
    EXPECT_EQ(client.ask("state").rfind("plugged 0 ", 0), 0u);

    ControlClient endless(socketPath);
    endless.send(std::string(300, 'x')); // no line feed: a line longer than any command
    EXPECT_EQ(endless.replyLine(), "error line too long");
    EXPECT_EQ(endless.replyLine(), "") << "and the client let go";
    EXPECT_EQ(client.ask("plug"), "ok") << "the others are served on";

    emulator.signal(SIGTERM);
    EXPECT_EQ(emulator.exitStatus(), 0) << "the command ended by the emulator's SIGTERM ends cleanly";
    EXPECT_FALSE(fs::exists(socketPath));
}

TEST_F(EmulatedUsbEmulatorProcess, SigusrOneReplugsAfterReplugMsAndTogglesThePlugWithoutIt)
{
    for (const bool replug : {true, false}) {
        SCOPED_TRACE(replug ? "--replug-ms 20" : "toggling");
        std::vector<std::string> arguments{"--control", socketPath.string(), "--", "sleep", "60"};
        if (replug)
            arguments.insert(arguments.begin(), {"--replug-ms", "20"});
        Emulator emulator(arguments);
        ASSERT_TRUE(emulator.waitForMessage("control socket at"));
        emulator.signal(SIGUSR1);
        ASSERT_TRUE(emulator.waitForMessage("unplugged"));
        if (!replug)
            emulator.signal(SIGUSR1);
        ASSERT_TRUE(emulator.waitForMessage("plugged in as device 003"));
        emulator.signal(SIGTERM);
        EXPECT_EQ(emulator.exitStatus(), 0);
    }
}

TEST_F(EmulatedUsbEmulatorProcess, ItsExitStatusIsTheCommandsAndTwoForAUsageError)
{
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{"--", "true"}, 0},
        {{"--", "sh", "-c", "exit 3"}, 3},
        {{"--", "sh", "-c", "kill -SEGV $$"}, 128 + SIGSEGV},
        {{"--replug-ms", "5", "--", "true"}, 2},
        {{"--control", "/nonexistent-directory/control.sock", "--", "true"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        Emulator emulator(c.arguments);
        EXPECT_EQ(emulator.exitStatus(), c.status);
    }
}
