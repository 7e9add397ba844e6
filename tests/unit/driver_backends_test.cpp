// The driver lists the backends in the order they were added, each once
// however often it is added, and tells an observer of each call once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/d2xx/driver_calls.h"
#include "platform/d2xx/ftd2xx.h"
#include "platform/virtual_board/virtual_board.h"
#include "program/driver_backends.h"
#include "tests/support/listed_devices.h"
#include "tests/support/virtual_board_fixture.h"

namespace
{

// The descriptions the driver lists now, in its order.
std::vector<std::string> listedDescriptions()
{
    DWORD count = 0;
    EXPECT_EQ(FT_CreateDeviceInfoList(&count), FT_OK);
    std::vector<FT_DEVICE_LIST_INFO_NODE> nodes(count);
    EXPECT_EQ(FT_GetDeviceInfoList(nodes.data(), &count), FT_OK);
    std::vector<std::string> descriptions;
    for (const FT_DEVICE_LIST_INFO_NODE &node : nodes)
        descriptions.emplace_back(node.Description);
    return descriptions;
}

class DriverBackends : public VirtualBoardTest
{
};

TEST_F(DriverBackends, EachIsListedOnceInTheOrderItWasFirstAdded)
{
    settledBoard().enable("VORX_4270-EV", "DB1");
    ListedDevices later({"Later chip"});
    registerDriverBackends(); // again, as every run of the program adds them
    d2xx::addBackend(later);

    const std::vector<std::string> listed = listedDescriptions();
    // Real chips on the machine, if any, come first; then the virtual board, then the later backend.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(listed.end() - 2, listed.end()),
              (std::vector<std::string>{"VORX_4270-EV", "Later chip"}));
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "VORX_4270-EV"), 1);
}

TEST_F(DriverBackends, AnObserverAttachedTwiceIsToldOfEachCallOnce)
{
    d2xx::addObserver(vboard::callRecorder());
    record();
    DWORD count = 0;
    FT_CreateDeviceInfoList(&count);
    FT_Close(nullptr);

    const std::vector<vboard::DriverCall> &calls = settledBoard().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, vboard::DriverCall::CreateDeviceInfoList);
    EXPECT_EQ(calls[1].kind, vboard::DriverCall::Close);
    EXPECT_EQ(calls[1].status, FT_INVALID_HANDLE);
}

} // namespace
