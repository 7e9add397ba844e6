// The layers depend downwards only: platform/ on nothing of ours beside
// itself, src/ on platform/ and the toolkit (ui/), never on the operators and
// windows above it or on the composition root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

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

// The files of src/app, a header and its source as one file by their stem,
// each with the stems of the src/app headers it includes.
std::map<std::string, std::set<std::string>> appIncludes()
{
    const std::regex appInclude(R"re(^\s*#\s*include\s*"src/app/([a-z_]+)\.h")re");
    std::map<std::string, std::set<std::string>> includes;
    for (const auto &entry : fs::directory_iterator(fs::path(VORX_SOURCE_DIR) / "src/app")) {
        const std::string stem = entry.path().stem().string();
        std::ifstream file(entry.path());
        std::string line;
        std::smatch match;
        includes[stem];
        while (std::getline(file, line))
            if (std::regex_search(line, match, appInclude) && match[1] != stem)
                includes[stem].insert(match[1]);
    }
    return includes;
}

// A cycle through the includes, as "a -> b -> a"; empty when there is none.
class CycleFinder
{
  public:
    explicit CycleFinder(const std::map<std::string, std::set<std::string>> &includes) : includes_(includes)
    {
    }

    std::string find()
    {
        for (const auto &[stem, _] : includes_)
            if (const std::string cycle = visit(stem); !cycle.empty())
                return cycle;
        return "";
    }

  private:
    std::string visit(const std::string &stem)
    {
        if (done_.count(stem))
            return "";
        for (std::size_t i = 0; i < path_.size(); ++i)
            if (path_[i] == stem)
                return spelled(i);
        path_.push_back(stem);
        const auto found = includes_.find(stem);
        if (found != includes_.end())
            for (const std::string &next : found->second)
                if (const std::string cycle = visit(next); !cycle.empty())
                    return cycle;
        path_.pop_back();
        done_.insert(stem);
        return "";
    }

    std::string spelled(std::size_t from) const
    {
        std::string cycle;
        for (std::size_t i = from; i < path_.size(); ++i)
            cycle += path_[i] + " -> ";
        return cycle + path_[from];
    }

    const std::map<std::string, std::set<std::string>> &includes_;
    std::vector<std::string> path_;
    std::set<std::string> done_;
};

TEST(DependencyDirection, TheFilesOfSrcAppIncludeEachOtherWithoutACycle)
{
    EXPECT_EQ(CycleFinder(appIncludes()).find(), "");
}

TEST(DependencyDirection, TheCycleFinderSpellsOutACycleAndPassesOverSharedIncludes)
{
    EXPECT_EQ(CycleFinder({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}).find(), "a -> b -> c -> a");
    EXPECT_EQ(CycleFinder({{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}).find(), "");
}

TEST(DependencyDirection, SrcAndPlatformIncludeNoFolderAboveThem)
{
    EXPECT_EQ(includesAbove("platform", {"platform"}), std::set<std::string>{});
    EXPECT_EQ(includesAbove("src", {"src", "platform", "ui"}), std::set<std::string>{});
}

} // namespace
