#include "remote/header_pattern.h"

#include <cctype>

namespace remote
{
namespace
{

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string upper(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Splits "TAP12" into "TAP" and "12".
std::pair<std::string_view, std::string_view> splitSuffix(std::string_view text)
{
    size_t digits = text.size();
    while (digits > 0 && isDigit(text[digits - 1]))
        --digits;
    return {text.substr(0, digits), text.substr(digits)};
}

} // namespace

HeaderPattern::HeaderPattern(std::string_view written) : written_(written)
{
    std::string_view rest = written;
    if (!rest.empty() && rest.front() == '*') {
        common_ = true;
        rest.remove_prefix(1);
    }
    while (!rest.empty()) {
        Node node;
        if (rest.front() == '[') {
            node.optional = true;
            rest.remove_prefix(1);
        }
        if (!rest.empty() && rest.front() == ':')
            rest.remove_prefix(1);
        size_t end = 0;
        while (end < rest.size() && rest[end] != ':' && rest[end] != '[' && rest[end] != ']')
            ++end;
        const auto [name, suffix] = splitSuffix(rest.substr(0, end));
        size_t shortLength = 0;
        while (shortLength < name.size() && !std::islower(static_cast<unsigned char>(name[shortLength])))
            ++shortLength;
        node.shortForm = upper(name.substr(0, shortLength));
        node.longForm = upper(name);
        node.suffix = suffix.empty() ? -1 : std::stoi(std::string(suffix));
        nodes_.push_back(std::move(node));
        rest.remove_prefix(end);
        if (!rest.empty() && rest.front() == ']')
            rest.remove_prefix(1);
    }
}

bool HeaderPattern::matches(const std::vector<std::string> &nodes, bool common, bool ignoreSuffixes) const
{
    return common == common_ && matchFrom(0, nodes, 0, ignoreSuffixes);
}

bool HeaderPattern::matchFrom(size_t patternAt, const std::vector<std::string> &nodes, size_t nodeAt,
                              bool ignoreSuffixes) const
{
    if (patternAt == nodes_.size())
        return nodeAt == nodes.size();
    const Node &node = nodes_[patternAt];
    if (nodeAt < nodes.size() && nodeMatches(node, nodes[nodeAt], ignoreSuffixes) &&
        matchFrom(patternAt + 1, nodes, nodeAt + 1, ignoreSuffixes))
        return true;
    return node.optional && matchFrom(patternAt + 1, nodes, nodeAt, ignoreSuffixes);
}

bool HeaderPattern::nodeMatches(const Node &node, const std::string &text, bool ignoreSuffixes)
{
    const auto [name, digits] = splitSuffix(text);
    if (name != node.shortForm && name != node.longForm)
        return false;
    if (node.suffix < 0)
        return digits.empty();
    if (ignoreSuffixes)
        return true;
    if (digits.size() > 3)
        return false;
    const int suffix = digits.empty() ? 1 : std::stoi(std::string(digits));
    return suffix == node.suffix;
}

} // namespace remote
