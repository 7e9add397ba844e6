// The layers depend downwards only: platform/ on nothing of ours beside
// itself, src/ on platform/ and the toolkit (ui/), never on the operators and
// windows above it or on the composition root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace
{

// Each "folder/..." include of our own in the files under `folder` that
// names a folder outside `allowed`, as "file: include".
std::set<std::string> includesAbove(const std::string &folder, const std::set<std::string> &allowed)
{
    const std::regex ownInclude(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]*")");
    std::set<std::string> found;
    for (const auto &entry : fs::recursive_directory_iterator(fs::path(VORX_SOURCE_DIR) / folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(file, line))
            if (std::regex_search(line, match, ownInclude) && !allowed.count(match[1]))
                found.insert(entry.path().lexically_relative(VORX_SOURCE_DIR).string() + ": " + line);
    }
    return found;
}

// Each include of our own in the files under `folder` whose path starts
// with none of `allowed`, as "file: include".
std::set<std::string> includesOutside(const std::string &folder, const std::set<std::string> &allowed)
{
    const std::regex ownInclude(R"re(^\s*#\s*include\s*"([a-z_]+/[^"]*)")re");
    std::set<std::string> found;
    for (const auto &entry : fs::recursive_directory_iterator(fs::path(VORX_SOURCE_DIR) / folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(file, line)) {
            if (!std::regex_search(line, match, ownInclude))
                continue;
            const std::string path = match[1];
            bool inside = false;
            for (const std::string &prefix : allowed)
                inside = inside || path.rfind(prefix, 0) == 0;
            if (!inside)
                found.insert(entry.path().lexically_relative(VORX_SOURCE_DIR).string() + ": " + line);
        }
    }
    return found;
}

TEST(DependencyDirection, TheBoardFactsIncludeNothingAndTheToolkitTakesOnlyThemOfPlatform)
{
    EXPECT_EQ(includesOutside("platform/board", {}), std::set<std::string>{});
    EXPECT_EQ(includesOutside("ui", {"ui/", "platform/board/"}), std::set<std::string>{});
}

TEST(DependencyDirection, SrcAndPlatformIncludeNoFolderAboveThem)
{
    EXPECT_EQ(includesAbove("platform", {"platform"}), std::set<std::string>{});
    EXPECT_EQ(includesAbove("src", {"src", "platform", "ui"}), std::set<std::string>{});
}

} // namespace
