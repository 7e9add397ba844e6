#include "src/board_choice.h"

#include <cstring>
#include <strings.h>

namespace
{

// Descriptions of the boards, in the order they are compared.
constexpr const char *kZuvBoard = "ZUV-0001";
constexpr const char *k4271Board = "VORX_4271-EV";
constexpr const char *k4270Board = "VORX_4270-EV";

} // namespace

bool isAcceptedBoard(const char *description)
{
    for (const char *accepted : {kZuvBoard, k4271Board, k4270Board})
        if (strcasecmp(description, accepted) == 0)
            return true;
    return false;
}

bool describes4271(const std::string &description)
{
    return strcasecmp(description.c_str(), k4271Board) == 0;
}

std::string serialNumberOf(const FT_DEVICE_LIST_INFO_NODE &node)
{
    return std::string(node.SerialNumber, strnlen(node.SerialNumber, sizeof node.SerialNumber));
}

std::string descriptionOf(const FT_DEVICE_LIST_INFO_NODE &node)
{
    return std::string(node.Description, strnlen(node.Description, sizeof node.Description));
}

bool matchesRequest(const FT_DEVICE_LIST_INFO_NODE &node, const std::string &request)
{
    return request.empty() || serialNumberOf(node) == request ||
           strcasecmp(descriptionOf(node).c_str(), request.c_str()) == 0;
}

int chooseBoard(const std::vector<FT_DEVICE_LIST_INFO_NODE> &list, const std::string &request,
                const std::function<bool(const std::string &serialNumber)> &inUseElsewhere)
{
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        const FT_DEVICE_LIST_INFO_NODE &node = list[i];
        if (isAcceptedBoard(descriptionOf(node).c_str()) && matchesRequest(node, request) &&
            !inUseElsewhere(serialNumberOf(node)))
            return i;
    }
    return -1;
}

bool chooses4271(const std::vector<FT_DEVICE_LIST_INFO_NODE> &list, int chosen, const std::string &request)
{
    const auto is4271 = [](const FT_DEVICE_LIST_INFO_NODE &node) {
        return describes4271(descriptionOf(node));
    };
    if (!request.empty())
        return chosen >= 0 && chosen < static_cast<int>(list.size()) && is4271(list[chosen]);
    for (const FT_DEVICE_LIST_INFO_NODE &node : list)
        if (is4271(node))
            return true;
    return false;
}

int otherBoardsListed(const std::vector<FT_DEVICE_LIST_INFO_NODE> &list, const std::string &openSerialNumber)
{
    int others = 0;
    for (const FT_DEVICE_LIST_INFO_NODE &node : list)
        if (isAcceptedBoard(descriptionOf(node).c_str()) && serialNumberOf(node) != openSerialNumber)
            ++others;
    return others;
}
