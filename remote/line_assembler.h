// Cuts the bytes a client sends into lines ended by a line feed (a carriage
// return before it is dropped). A line may hold at most kMaxLineLength
// bytes, its CR LF not counted: the rest of a longer one is thrown away up to its line feed, and
// the line is reported as an overrun instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace remote
{

class LineAssembler
{
  public:
    static constexpr size_t kMaxLineLength = 4096;

    struct Piece {
        std::string line;
        bool overrun = false;
        bool operator==(const Piece &) const = default;
    };

    // The lines completed by these bytes, in order.
    std::vector<Piece> feed(std::string_view bytes);
    // Forgets a line begun but not ended (its sender went away).
    void clear();

  private:
    std::string pending_;
    bool discarding_ = false;
};

} // namespace remote
