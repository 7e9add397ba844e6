// The header of a command as written in the command table, e.g.
// "SYSTem:ERRor[:NEXT]" or "TAP2:INVert": each mnemonic matches its short
// form (the upper-case part) or its long form, in any letter case; a node in
// brackets may be left out; a number ending a node is its suffix, which a
// header may leave out when it is 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace remote
{

class HeaderPattern
{
  public:
    explicit HeaderPattern(std::string_view written);

    // The header as the table writes it.
    const std::string &written() const { return written_; }

    // Whether the header's nodes (upper-cased, as parsed) name this command.
    // With ignoreSuffixes, any numeric suffix is taken.
    bool matches(const std::vector<std::string> &nodes, bool common, bool ignoreSuffixes = false) const;

  private:
    struct Node {
        std::string shortForm;
        std::string longForm;
        int suffix = -1; // -1: the node takes no suffix
        bool optional = false;
    };

    bool matchFrom(size_t patternAt, const std::vector<std::string> &nodes, size_t nodeAt,
                   bool ignoreSuffixes) const;
    static bool nodeMatches(const Node &node, const std::string &text, bool ignoreSuffixes);

    std::string written_;
    bool common_ = false;
    std::vector<Node> nodes_;
};

} // namespace remote
