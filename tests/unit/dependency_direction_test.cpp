// Each folder includes of ours only what its README says it may depend on,
// one row per rule below; nothing in platform/ reads the environment; the
// files of src/app include one another without a cycle.
#include <gtest/gtest.h>

#include <algorithm>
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

// Which files of a folder a rule is about: a folder of test support holds
// both the code under test and its tests.
enum class Files { All, Tests, AllButTests };

struct Rule {
    std::string folder;
    Files files;
    std::vector<std::string> mayInclude; // folders ("platform/") and single files ("ui/toolkit.h")
};

// The folders of the program itself, below its tests, benchmarks, tools and fuzz targets.
const std::vector<std::string> kProgram = {"platform/",     "src/",     "ui/",      "remote/", "monitors/",
                                           "board_window/", "desktop/", "program/", "sweep/",  "workbench/"};

std::vector<std::string> programAnd(std::vector<std::string> more)
{
    more.insert(more.begin(), kProgram.begin(), kProgram.end());
    return more;
}

// Each rule as its folder's README states it.
const std::vector<Rule> &rules()
{
    static const std::vector<Rule> table = {
        {"platform", Files::All, {"platform/"}},
        {"platform/board", Files::All, {}},                                 // pure data, for every layer
        {"platform/d2xx", Files::All, {"platform/d2xx/", "platform/bus/"}}, // names no backend
        {"platform/virtual_board",
         Files::All,
         {"platform/virtual_board/", "platform/d2xx/", "platform/bus/"}},
        {"platform/bus", Files::All, {"platform/bus/", "platform/board/"}},
        {"ui", Files::All, {"ui/", "platform/board/"}},
        // The link's files include nothing of the toolkit: the program hands the link its sleep and poster.
        {"src/link", Files::All, {"src/", "platform/"}},
        {"src",
         Files::All,
         {"src/", "platform/", "ui/toolkit.h", "ui/main_uir.h", "ui/ending_requests.h", "ui/file_types.h",
          "ui/panels/slider_steps.h"}},
        {"remote",
         Files::All,
         {"remote/", "ui/toolkit.h", "ui/main_uir.h", "ui/file_types.h", "src/app/state.h",
          "src/app/panel_values.h", "src/app/register_layout.h", "src/app/slider_table.h",
          "src/app/settings_file.h", "src/app/settings_comparison.h", "src/app/undo_recording.h",
          "src/app/program_options.h", "src/lowlevel.h", "src/link_thread.h", "workbench/register_entry.h",
          "workbench/dac_channels.h", "sweep/sweep.h", "monitors/limits_in_force.h",
          "monitors/operator_notes.h"}},
        {"monitors",
         Files::All,
         {"monitors/", "ui/toolkit.h", "ui/main_uir.h", "ui/file_types.h", "ui/window_placement.h",
          "src/app/readback_results.h", "src/lowlevel.h"}},
        {"workbench",
         Files::All,
         {"workbench/", "platform/board/", "ui/toolkit.h", "ui/main_uir.h", "ui/window_placement.h",
          "src/app/state.h", "src/app/panel_values.h", "src/app/register_layout.h",
          "src/app/register_image.h", "src/app/slider_table.h", "src/app/undo_recording.h",
          "src/lowlevel.h"}},
        {"sweep",
         Files::All,
         {"sweep/", "ui/toolkit.h", "ui/main_uir.h", "ui/file_types.h", "ui/window_placement.h",
          "src/app/readback.h", "src/app/readback_results.h", "src/app/panel_values.h",
          "src/app/register_layout.h", "src/app/slider_table.h", "src/app/state.h", "src/app/settings_file.h",
          "src/app/replace_file.h", "platform/board/register_bits.h", "src/link_thread.h", "src/lowlevel.h",
          "monitors/plot_heading.h", "monitors/limit_actions.h"}},
        {"desktop",
         Files::All,
         {"desktop/", "ui/toolkit.h", "ui/main_uir.h", "ui/file_types.h", "ui/window_placement.h",
          "ui/panels/panel_definition.h", "src/app/settings_file.h", "src/app/settings_comparison.h",
          "src/app/settings_file_events.h", "src/app/program_version.h", "src/app/state.h",
          "remote/command_reference.h"}},
        {"board_window",
         Files::All,
         {"board_window/", "platform/virtual_board/", "platform/board/", "ui/window_placement.h"}},
        {"program", Files::All, kProgram},
        {"tools", Files::All, programAnd({"tools/"})},
        {"bench", Files::All, programAnd({"bench/"})},
        {"fuzz", Files::All, programAnd({"fuzz/", "bench/support/"})},
        {"tests", Files::All, programAnd({"tests/"})},
        {"tests/support", Files::All, programAnd({"tests/support/"})},
        {"tests/golden", Files::All, programAnd({"tests/"})},
        {"tests/usb_emulation", Files::AllButTests, {"tests/usb_emulation/", "platform/"}},
        {"tests/usb_emulation",
         Files::Tests,
         {"tests/usb_emulation/", "platform/", "src/", "ui/", "tests/support/", "program/link_wiring.h"}},
    };
    return table;
}

bool isTest(const fs::path &file)
{
    const std::string name = file.filename().string();
    const auto endsWith = [&name](const std::string &end) {
        return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    return endsWith("_test.cpp") || endsWith("_fixture.h") || endsWith("_main.cpp");
}

bool isSource(const fs::path &file)
{
    return file.extension() == ".cpp" || file.extension() == ".h";
}

std::vector<fs::path> sourcesUnder(const fs::path &folder, Files files)
{
    std::vector<fs::path> found;
    for (const auto &entry : fs::recursive_directory_iterator(fs::path(VORX_SOURCE_DIR) / folder))
        if (entry.is_regular_file() && isSource(entry.path()) &&
            (files == Files::All || isTest(entry.path()) == (files == Files::Tests)))
            found.push_back(entry.path());
    return found;
}

bool allowed(const std::string &include, const std::vector<std::string> &mayInclude)
{
    return std::any_of(mayInclude.begin(), mayInclude.end(), [&include](const std::string &entry) {
        return entry.back() == '/' ? include.rfind(entry, 0) == 0 : include == entry;
    });
}

// Each include of ours in the rule's files that the rule does not allow, as "file: include".
std::set<std::string> includesBreaking(const Rule &rule)
{
    const std::regex ownInclude(R"re(^\s*#\s*include\s*"([a-z_]+/[^"]*)")re");
    std::set<std::string> found;
    for (const fs::path &path : sourcesUnder(rule.folder, rule.files)) {
        std::ifstream file(path);
        std::smatch match;
        for (std::string line; std::getline(file, line);)
            if (std::regex_search(line, match, ownInclude) && !allowed(match[1], rule.mayInclude))
                found.insert(path.lexically_relative(VORX_SOURCE_DIR).string() + ": " + line);
    }
    return found;
}

TEST(DependencyDirection, EachFolderIncludesOnlyWhatItsReadmeAllows)
{
    for (const Rule &rule : rules())
        EXPECT_EQ(includesBreaking(rule), std::set<std::string>{}) << "the rule of " << rule.folder << "/";
}

// The folders of the source tree, build folders and hidden ones left out.
std::vector<fs::path> sourceFolders()
{
    std::vector<fs::path> folders;
    fs::recursive_directory_iterator it(VORX_SOURCE_DIR);
    for (; it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_directory())
            continue;
        const std::string name = it->path().filename().string();
        if (name.rfind("build", 0) == 0 || name.front() == '.')
            it.disable_recursion_pending();
        else
            folders.push_back(it->path().lexically_relative(VORX_SOURCE_DIR));
    }
    return folders;
}

// A folder that states its rule in a README and holds C++ sources has its row.
TEST(DependencyDirection, EveryFolderWithAReadmeAndSourcesHasARule)
{
    std::set<std::string> ruled;
    for (const Rule &rule : rules())
        ruled.insert(rule.folder);
    std::set<std::string> unruled;
    for (const fs::path &folder : sourceFolders())
        if (fs::exists(fs::path(VORX_SOURCE_DIR) / folder / "README.md") &&
            !sourcesUnder(folder, Files::All).empty() && !ruled.count(folder.string()))
            unruled.insert(folder.string());
    EXPECT_EQ(unruled, std::set<std::string>{});
}

// What the program was told reaches the platform as parameters, never through
// the environment.
TEST(DependencyDirection, ThePlatformReadsNoEnvironmentVariable)
{
    const std::regex environmentRead(R"re(\b(getenv|secure_getenv|qgetenv|qEnvironmentVariable\w*)\s*\()re");
    std::set<std::string> found;
    for (const fs::path &path : sourcesUnder("platform", Files::All)) {
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);)
            if (std::regex_search(line, environmentRead))
                found.insert(path.lexically_relative(VORX_SOURCE_DIR).string() + ": " + line);
    }
    EXPECT_EQ(found, std::set<std::string>{});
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

} // namespace
