#include "ui/reading_order.h"

#include <algorithm>
#include <numeric>

namespace ui
{
namespace
{

int middleOf(const QRect &area)
{
    return area.top() + area.height() / 2;
}

void readRowFromTheLeft(std::vector<std::size_t>::iterator begin, std::vector<std::size_t>::iterator end,
                        const std::vector<QRect> &areas)
{
    std::stable_sort(begin, end,
                     [&areas](std::size_t a, std::size_t b) { return areas[a].left() < areas[b].left(); });
}

} // namespace

std::vector<std::size_t> readingOrder(const std::vector<QRect> &areas)
{
    std::vector<std::size_t> order(areas.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&areas](std::size_t a, std::size_t b) { return areas[a].top() < areas[b].top(); });
    auto rowStart = order.begin();
    while (rowStart != order.end()) {
        auto rowEnd = rowStart;
        int lowestJoiningTop = middleOf(areas[*rowStart]);
        while (rowEnd != order.end() && areas[*rowEnd].top() <= lowestJoiningTop) {
            lowestJoiningTop = std::min(lowestJoiningTop, middleOf(areas[*rowEnd]));
            ++rowEnd;
        }
        readRowFromTheLeft(rowStart, rowEnd, areas);
        rowStart = rowEnd;
    }
    return order;
}

} // namespace ui
