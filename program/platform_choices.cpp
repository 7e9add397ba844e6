#include "program/platform_choices.h"

#include <cstdio>
#include <cstdlib>

#include "platform/virtual_board/virtual_board.h"
#include "platform/virtual_board/virtual_board_list.h"

namespace
{

std::optional<std::string> chosen(const std::optional<std::string> &option, const char *variable)
{
    if (option)
        return option;
    const char *value = std::getenv(variable);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

bus::MonitorFile busFile(const std::optional<std::string> &option, const char *variable)
{
    return bus::MonitorFile{chosen(option, variable).value_or(std::string()), variable};
}

} // namespace

PlatformChoices platformChoices(const ProgramOptions &options)
{
    return PlatformChoices{
        chosen(options.virtualBoard, "VORX_VIRTUAL_BOARD"),
        bus::MonitorFiles{busFile(options.busLog, "VORX_BUS_LOG"), busFile(options.busVcd, "VORX_BUS_VCD")},
        chosen(std::nullopt, "VORX_VIRTUAL_BOARD_CONTROL").value_or(std::string()),
    };
}

void enableVirtualBoards(const PlatformChoices &choices)
{
    if (!choices.virtualBoards || choices.virtualBoards->empty())
        return;
    std::string problem;
    const std::optional<std::vector<vboard::BoardEntry>> entries =
        vboard::parseBoardList(*choices.virtualBoards, &problem);
    if (!entries) {
        std::fprintf(stderr, "vorx-control: no virtual board: VORX_VIRTUAL_BOARD=%s: %s\n",
                     choices.virtualBoards->c_str(), problem.c_str());
        return;
    }
    vboard::enableBoards(*entries);
}
