#include "ui/file_types.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace ui
{
namespace
{

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isExtensionCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The patterns of a type: those in its brackets ("Settings (*.cfg)"), or the
// type itself when it has none ("*.cfg").
std::string_view patternsOf(std::string_view type)
{
    const size_t open = type.find('(');
    if (open == std::string_view::npos)
        return type;
    const std::string_view inside = type.substr(open + 1);
    return inside.substr(0, inside.find(')'));
}

} // namespace

std::string defaultExtension(const std::string &fileSpec)
{
    std::string_view patterns = patternsOf(std::string_view(fileSpec).substr(0, fileSpec.find(";;")));
    while (!patterns.empty() && isBlank(patterns.front()))
        patterns.remove_prefix(1);
    const std::string_view first =
        patterns.substr(0, std::find_if(patterns.begin(), patterns.end(), isBlank) - patterns.begin());
    if (first.size() < 3 || first.substr(0, 2) != "*." ||
        !std::all_of(first.begin() + 2, first.end(), isExtensionCharacter))
        return {};
    return std::string(first.substr(1));
}

std::string withDefaultExtension(const std::string &path, const std::string &fileSpec)
{
    const size_t nameStart = path.find_last_of('/') + 1;
    const std::string name = path.substr(nameStart);
    if (name.empty() || name.find('.') != std::string::npos)
        return path;
    return path + defaultExtension(fileSpec);
}

std::string fileName(const std::string &path)
{
    return std::filesystem::path(path).filename().string();
}

} // namespace ui
