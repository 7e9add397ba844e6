// Start-up with --remote: a malformed address, one that cannot be listened
// on, or a settings folder that cannot be opened ends the program with
// status 2 before any panel is shown.
#include <QHostAddress>
#include <QTcpServer>
#include <fstream>

#include "tests/support/program_fixture.h"

namespace
{

class RemoteStartupTest : public ProgramTest
{
  protected:
    static int startWith(std::vector<std::string> arguments)
    {
        std::vector<char *> argv;
        for (std::string &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        return ProgramMain(static_cast<int>(argv.size()) - 1, argv.data());
    }
};

TEST_F(RemoteStartupTest, AMalformedAddressEndsTheProgramWithStatusTwo)
{
    for (const char *address : {"nonsense", "5025x", "host:5025", "70000"})
        EXPECT_EQ(startWith({"vorx-control", "--remote", address}), 2) << address;
    EXPECT_EQ(startWith({"vorx-control", "--remote"}), 2);
    EXPECT_FALSE(ui::panelExists(PANELMAIN));
    EXPECT_FALSE(std::filesystem::exists(directory / "settings.cfg"));
}

TEST_F(RemoteStartupTest, AnAddressInUseEndsTheProgramWithStatusTwo)
{
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    EXPECT_EQ(startWith({"vorx-control", "--remote", "127.0.0.1:" + std::to_string(occupant.serverPort())}),
              2);
    EXPECT_FALSE(ui::panelExists(PANELMAIN));
}

TEST_F(RemoteStartupTest, ASettingsFolderThatCannotBeOpenedEndsTheProgramWithStatusTwo)
{
    std::ofstream(directory / "plain-file") << "not a folder";
    for (const std::string &folder : {(directory / "missing").string(), (directory / "plain-file").string()})
        EXPECT_EQ(startWith({"vorx-control", "--remote", "127.0.0.1:0", "--remote-files", folder}), 2)
            << folder;
    EXPECT_FALSE(ui::panelExists(PANELMAIN));
}

} // namespace
