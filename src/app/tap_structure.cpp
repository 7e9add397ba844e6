#include "src/app/tap_structure.h"

#include <algorithm>
#include <vector>

#include "src/app/numeric_conversion.h"

namespace tapstruct
{
namespace
{

constexpr int kSliderPixelsPerEighth = 480;
// Slightly above 1/8, so that a value at an exact multiple k/8 counts k - 1
// full eighths on the indicators.
constexpr double kIndicatorEighth = 0.12500000000001;

// The cells of a side tap's group, in the order the tap takes them.
struct Group {
    int tap;
    std::vector<int> cells; // cell numbers 1..7
};
const std::array<Group, 3> kGroups{{
    {1, {1, 2}},
    {3, {3, 4, 5}},
    {4, {7, 6}},
}};

// A side tap at its maximum (one eighth beyond its cells) uses all its cells.
int cellsInUse(int tap, int f)
{
    const int cells = digitalCellsOfTap(tap);
    return f == cells + 1 ? cells : f;
}

// What is left of a tap value above the eighths its digital cells carry.
double analogueRemainder(int tap, double t)
{
    const int cells = digitalCellsOfTap(tap);
    const int f = eighths(t);
    if (f > cells + 1)
        return 0.0;
    return t - std::min(f, cells) / 8.0;
}

} // namespace

int eighths(double t)
{
    return numeric::truncToInt(t / kEighth) & 0xFF;
}

int digitalCellsOfTap(int tap)
{
    constexpr std::array<int, 4> kCells{2, 7, 3, 2};
    return kCells.at(tap - 1);
}

CellCounts cellCounts(double t1, double t3, double t4)
{
    const int d1 = cellsInUse(1, eighths(t1));
    const int d3 = cellsInUse(3, eighths(t3));
    const int d4 = cellsInUse(4, eighths(t4));
    return {d1, (8 - d1 - d3 - d4) & 0xFF, d3, d4};
}

double tap2Bound(const CellCounts &counts)
{
    return counts.d2 / 8.0;
}

int tap2Width(const CellCounts &counts)
{
    return numeric::truncToInt(counts.d2 * kSliderPixelsPerEighth * kEighth);
}

double loweredTap2(double t2, double bound)
{
    return t2 > bound ? t2 - kEighth : t2;
}

CellRouting cellRouting(const CellCounts &counts)
{
    const std::array<int, 5> countOfTap{0, counts.d1, counts.d2, counts.d3, counts.d4};
    CellRouting routing{};
    for (const Group &group : kGroups) {
        const int count = countOfTap[group.tap];
        if (count > static_cast<int>(group.cells.size()))
            continue;
        for (int i = 0; i < static_cast<int>(group.cells.size()); ++i) {
            const bool on = i < count;
            routing[group.cells[i] - 1] = CellState{!on, on};
        }
    }
    return routing;
}

TapIndicators tapIndicators(const TapValues &taps)
{
    std::array<double, 4> r{}; // analogue remainder of each tap
    std::array<double, 4> a{}; // share of each tap's analogue eighth left unused
    std::array<double, 4> q{}; // full eighths shown, as a fraction
    TapIndicators result{};
    for (int k = 0; k < 4; ++k) {
        r[k] = analogueRemainder(k + 1, taps[k]);
        a[k] = (kEighth - r[k]) / kEighth;
        q[k] = numeric::truncToInt(taps[k] / kIndicatorEighth) / 8.0;
        result.preBufferOn[k] = 1.0 - a[k] > 0.5;
    }
    result.values[0] = taps[0];
    result.values[1] = q[1] + r[1] * a[0];
    result.values[2] = q[2] + r[2] * a[0] * a[1];
    result.values[3] = q[3] + kEighth * a[0] * a[1] * a[2];
    return result;
}

CellFlags mainTapCells(const CellFlags &routedToMainTap, const CellFlags &digitalOn, double t2)
{
    CellFlags result = digitalOn;
    int remaining = eighths(t2);
    for (int cell = 0; cell < reglayout::kDigitalCells; ++cell) {
        if (routedToMainTap[cell] && remaining > 0) {
            result[cell] = true;
            --remaining;
        }
    }
    return result;
}

} // namespace tapstruct
