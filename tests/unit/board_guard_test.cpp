// The board guard between copies of one user, and what other local users
// cannot do to it: the names guards were once bound to, taken by someone
// else, keep no copy from its board.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/instance_guard.h"
#include "src/board_guard.h"

namespace
{

constexpr uid_t kNobody = 65534;

// Binds an abstract Unix-domain name, as guards of the program were once bound; -1 when it cannot.
int bindAbstract(const std::string &name)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The first byte of sun_path stays 0, which puts the name in Linux's abstract namespace; it
    // and one more byte are kept back, so a longer name is cut.
    std::memcpy(address.sun_path + 1, name.data(), std::min(name.size(), sizeof address.sun_path - 2));
    // An abstract name runs to the end of the given length, not to a 0 byte, so passing sizeof
    // address would bind a different name padded with zeros. For the 26 characters of
    // com_vorxlabs_apps_VORX4270 the length is 2 + 1 + 26 = 29.
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                             std::min(name.size(), sizeof address.sun_path - 2));
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr *>(&address), size) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    return fd;
}

std::vector<std::string> everyNameEverUsed(const std::string &serial)
{
    const std::string prefix = "vorx-tests-" + std::to_string(getpid()) + "/";
    return {"com_vorxlabs_apps_VORX4270", "com_vorxlabs_apps_VORX4270/" + serial,
            prefix + "com_vorxlabs_apps_VORX4270", prefix + "com_vorxlabs_apps_VORX4270/" + serial};
}

class BoardGuard : public ::testing::Test
{
  protected:
    // Runs even when an ASSERT has ended a test early; after a test that released the board itself
    // this is a second release, which must do no harm.
    void TearDown() override { releaseBoard(); }
    // The process id keeps test runs side by side from contending for one board. It is read before
    // AnotherUserCannotTakeAnOperatorsBoard forks, so parent and child there mean the same serial.
    const std::string serial = "U" + std::to_string(getpid());
};

TEST_F(BoardGuard, TwoGuardsOfOneUserForOneBoardExcludeEachOther)
{
    ASSERT_TRUE(claimBoard(serial));
    const platform::InstanceGuard second(boardGuardName(serial));
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.alreadyExisted());
    releaseBoard();
    // The refused guard is still alive here, so a refusal must leave nothing held.
    EXPECT_TRUE(platform::InstanceGuard(boardGuardName(serial)).held());
}

// A copy refused for a board asks the copy that drives it, through the
// guard's socket, to bring its main panel to the front.
TEST_F(BoardGuard, ARefusedCopyAsksTheDrivingCopyToRaiseItsPanel)
{
    EXPECT_FALSE(askDrivingCopyToRaise(serial)) << "no copy drives the board";
    ASSERT_TRUE(claimBoard(serial));
    EXPECT_FALSE(raiseAsked());
    const platform::InstanceGuard refused(boardGuardName(serial));
    ASSERT_TRUE(refused.alreadyExisted());
    // Both sides run in one thread: the request is accepted before raiseAsked looks for it, so it
    // has to wait in the socket, and asking must not wait for an answer.
    EXPECT_TRUE(askDrivingCopyToRaise(serial));
    EXPECT_TRUE(raiseAsked());
    EXPECT_FALSE(raiseAsked()) << "a request is answered once";
    releaseBoard();
    EXPECT_FALSE(askDrivingCopyToRaise(serial)) << "the socket went with the guard";
}

TEST_F(BoardGuard, RequestsGoToAGuardThatTakesThemAreShortAndTakenAFewAtATime)
{
    const std::string name = boardGuardName(serial);
    EXPECT_FALSE(platform::InstanceGuard::ask(name, "raise")) << "no guard held";
    {
        // Guards take no requests unless told to. The block ends this one's life before holder
        // claims the same name, which would otherwise be refused.
        const platform::InstanceGuard refusing(name);
        ASSERT_TRUE(refusing.held());
        EXPECT_FALSE(platform::InstanceGuard::ask(name, "raise")) << "a guard that takes no requests";
    }
    platform::InstanceGuard holder(name, platform::InstanceGuard::Requests::Taken);
    ASSERT_TRUE(holder.held());
    EXPECT_FALSE(platform::InstanceGuard::ask(name, ""));
    EXPECT_FALSE(
        platform::InstanceGuard::ask(name, std::string(platform::InstanceGuard::kMaxRequest + 1, 'x')));
    const std::string longest(platform::InstanceGuard::kMaxRequest, 'x');
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(platform::InstanceGuard::ask(name, i == 0 ? longest : "raise"));
    const std::vector<std::string> first = holder.takeRequests();
    // One call takes up to four: the six requests come out as 4, then 2, then none, oldest first.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first.front(), longest);
    EXPECT_EQ(holder.takeRequests(), std::vector<std::string>(2, "raise"));
    EXPECT_TRUE(holder.takeRequests().empty());
}

TEST_F(BoardGuard, NamesBoundBySomeoneElseKeepNoCopyFromItsBoard)
{
    std::vector<int> bound;
    for (const std::string &name : everyNameEverUsed(serial))
        bound.push_back(bindAbstract(name));
    EXPECT_TRUE(claimBoard(serial));
    EXPECT_FALSE(boardInUseElsewhere(serial));
    for (int fd : bound)
        if (fd >= 0)
            close(fd);
}

TEST_F(BoardGuard, AnotherUserCannotTakeAnOperatorsBoard)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to act as user nobody beside this user";
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    // The group is changed before the user, since after setuid the child would lack the right to
    // change it. The child leaves by _exit so that the test framework and buffered output it
    // inherited are not finished a second time.
    if (other == 0) {
        // User nobody binds every name, and takes a guard of the same name in its own folders.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(2);
        for (const std::string &name : everyNameEverUsed(serial))
            bindAbstract(name);
        const platform::InstanceGuard squatter(boardGuardName(serial));
        // The byte on ready tells the parent that the child has tried the names and its guard; the
        // read on done then keeps the child, and what it holds, in place until the parent has made
        // its claim.
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1 || read(done[0], &byte, 1) != 1)
            _exit(3);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_FALSE(boardInUseElsewhere(serial));
    EXPECT_TRUE(claimBoard(serial));
    ASSERT_EQ(write(done[1], &byte, 1), 1);
    int status = 0;
    waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user's process failed";
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        close(fd);
}

} // namespace
