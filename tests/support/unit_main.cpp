#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/instance_guard.h"
#include "program/link_wiring.h"
#include "tests/support/program_driver.h"

int main(int argc, char **argv)
{
    // The board guards the code under test takes are this process's own, so
    // that test processes side by side, and a copy of the program running on
    // the machine, do not keep one another from their boards.
    platform::testing::setGuardNamespace("vorx-tests-" + std::to_string(getpid()) + "/");
    connectLinkToToolkit();
    useProgramDriverWithCallRecord();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
