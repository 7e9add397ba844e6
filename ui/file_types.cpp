#include "ui/file_types.h"

#include <filesystem>
#include <regex>

namespace ui
{

std::string defaultExtension(const std::string &fileSpec)
{
    static const std::regex firstPattern(R"(^[^;(]*\(?\s*\*(\.[A-Za-z0-9_]+)[\s);])");
    std::smatch match;
    const std::string first = fileSpec.substr(0, fileSpec.find(";;")) + ";";
    return std::regex_search(first, match, firstPattern) ? match[1].str() : std::string();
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
