// The order Tab moves through a panel's controls: the order of reading, row
// by row from the top, and from left to right within a row, by where each
// control stands on the panel at the moment.
#pragma once

#include <QRect>
#include <vector>

namespace ui
{

// The indexes of the areas in reading order. Areas are taken from the top;
// one whose top lies no lower than the middle of every area of the row being
// formed joins that row (so that a tall area does not draw the rows beside
// it into one), and a row is read from the left.
std::vector<std::size_t> readingOrder(const std::vector<QRect> &areas);

} // namespace ui
