#include "remote/line_assembler.h"

namespace remote
{

std::vector<LineAssembler::Piece> LineAssembler::feed(std::string_view bytes)
{
    std::vector<Piece> pieces;
    for (const char c : bytes) {
        if (c == '\n') {
            if (discarding_)
                pieces.push_back({{}, true});
            else {
                if (!pending_.empty() && pending_.back() == '\r')
                    pending_.pop_back();
                pieces.push_back({std::move(pending_), false});
            }
            pending_.clear();
            discarding_ = false;
            continue;
        }
        if (discarding_)
            continue;
        // A carriage return may follow a full line: it may be the one before the line feed.
        if (pending_.size() >= kMaxLineLength + (c == '\r' ? 1 : 0)) {
            pending_.clear();
            discarding_ = true;
            continue;
        }
        pending_ += c;
    }
    return pieces;
}

void LineAssembler::clear()
{
    pending_.clear();
    discarding_ = false;
}

} // namespace remote
