/*
 * Turns a request for a sweep into numbers that can be run, and says in words why a request cannot
 * be. valuesOf has one of three generators make the values, then checks each against the control's
 * range; planRefusals checks what surrounds them, and stepsOf lays them out in running order.
 * Problems come back as text in refusals, and a Values with refusals carries no values. The
 * functions keep no state between calls.
 */
#include "sweep/sweep_plan.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sweep
{
namespace
{

// Values that differ by less than this from a grid point are taken as it.
constexpr double kGridTolerance = 1e-9;
// A list's refusals stop after this many.
constexpr size_t kMostListRefusals = 10;

// A value of a linear sweep as a person would type it: the double nearest its
// first 12 significant digits, so that 0 + 3 x 0.1 is 0.3.
double tidy(double value)
{
    // In doubles 3 x 0.1 is 0.30000000000000004; its 12-digit text is "0.3", which parses to the
    // double a typed 0.3 gives. A failed parse leaves tidied untouched, so it starts as the value
    // itself.
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", value);
    double tidied = value;
    std::from_chars(text, text + std::strlen(text), tidied);
    return tidied;
}

Values linearByStep(const ValuesSpec &spec)
{
    // Checked before anything else because the step is a divisor below.
    if (spec.step == 0.0 || !std::isfinite(spec.step))
        return {{}, {"the step is 0"}};
    // The step carries a sign: 10 to 0 needs a negative one. Equal start and stop pass with either
    // sign and give the start alone.
    const double span = spec.stop - spec.start;
    if (span != 0.0 && (span > 0.0) != (spec.step > 0.0))
        return {{},
                {"a step of " + valueText(spec.step) + " never gets from " + valueText(spec.start) + " to " +
                 valueText(spec.stop)}};
    // 0.3 / 0.1 comes out just under 3, and a bare floor would lose the stop value; the tolerance,
    // here a fraction of a step, keeps it. A step that does not divide the span ends short: 0 to 1
    // by 0.3 gives 0, 0.3, 0.6 and 0.9.
    const double intervals = std::floor(span / spec.step + kGridTolerance);
    // Compared as doubles, before the cast to int below, which a huge count would overflow.
    if (intervals + 1.0 > static_cast<double>(kMostValues))
        return {{}, {"the step makes more than " + std::to_string(kMostValues) + " values"}};
    Values result;
    // Each value is worked out from the start, not from the one before, so rounding errors do not
    // add up along the sweep.
    for (int i = 0; i <= static_cast<int>(intervals); ++i)
        result.values.push_back(tidy(spec.start + i * spec.step));
    return result;
}

Values linearByPoints(const ValuesSpec &spec)
{
    // One point would divide by zero below, where the span is split into points - 1 parts: 0 to 1
    // in 5 points gives 0, 0.25, 0.5, 0.75 and 1.
    if (spec.points < 2)
        return {{}, {"a sweep of start and stop takes at least 2 points"}};
    if (static_cast<size_t>(spec.points) > kMostValues)
        return {{}, {std::to_string(spec.points) + " points are more than " + std::to_string(kMostValues)}};
    Values result;
    for (int i = 0; i < spec.points; ++i)
        result.values.push_back(tidy(spec.start + (spec.stop - spec.start) * i / (spec.points - 1)));
    return result;
}

// The list passes through as given: order and duplicates are kept and nothing is rounded.
Values listed(const ValuesSpec &spec)
{
    if (spec.list.empty())
        return {{}, {"the list holds no value"}};
    if (spec.list.size() > kMostValues)
        return {{}, {"the list holds more than " + std::to_string(kMostValues) + " values"}};
    return {spec.list, {}};
}

// A refusal for a value the control cannot take, or none.
std::string refusalOf(size_t index, double value, const SweptControl &control, Range range)
{
    const std::string which = "value " + std::to_string(index + 1) + " (" + valueText(value) + ")";
    // This must come before the range checks: comparisons with NaN are false, so NaN would pass
    // both limits.
    if (!std::isfinite(value))
        return which + " is no number";
    if (control.kind == ControlKind::Switch && value != 0.0 && value != 1.0)
        return which + " is no switch state (0 or 1)";
    if (value < range.minimum - kGridTolerance)
        return which + " is below " + control.label + "'s minimum " + valueText(range.minimum);
    if (value > range.maximum + kGridTolerance)
        return which + " is above " + control.label + "'s maximum " + valueText(range.maximum);
    return {};
}

// A value within the tolerance of a limit is taken as the limit.
double intoRange(double value, Range range)
{
    // Called only after refusalOf has passed the value, so the clamp moves it by no more than the
    // tolerance.
    return std::clamp(value, range.minimum, range.maximum);
}

// Has to agree with what stepsOf builds, since planRefusals uses it to judge the length without
// building the steps. Four values up and down make 7 steps; a single value makes 1.
size_t stepsPerPass(const Plan &plan)
{
    const size_t n = plan.values.size();
    return plan.direction == Direction::UpDown && n > 1 ? 2 * n - 1 : n;
}

} // namespace

std::string valueText(double value)
{
    // to_chars gives the shortest text that reads back as the same double, whatever the locale.
    // The comparison turns negative zero into plain 0.
    char text[32];
    const auto [end, problem] = std::to_chars(text, text + sizeof text, value == 0.0 ? 0.0 : value);
    return problem == std::errc() ? std::string(text, end) : std::string("?");
}

Values valuesOf(const ValuesSpec &spec, const SweptControl &control, Range range)
{
    Values result = spec.spacing == Spacing::Step     ? linearByStep(spec)
                    : spec.spacing == Spacing::Points ? linearByPoints(spec)
                                                      : listed(spec);
    // Every value is checked even after a refusal, so the caller learns of all the bad ones at
    // once. A generator that refused left no values, and the loop then does nothing.
    for (size_t i = 0; i < result.values.size(); ++i) {
        const std::string refusal = refusalOf(i, result.values[i], control, range);
        if (!refusal.empty())
            result.refusals.push_back(refusal);
        else
            result.values[i] = intoRange(result.values[i], range);
    }
    if (!result.refusals.empty())
        result.values.clear();
    return result;
}

std::vector<std::string> planRefusals(const Plan &plan)
{
    std::vector<std::string> refusals;
    if (plan.control == nullptr)
        refusals.push_back("no control is chosen");
    if (plan.values.empty())
        refusals.push_back("there is no value to sweep");
    // Written as a negated "within" so that a NaN dwell is refused too.
    if (!(plan.dwellSeconds >= 0.0 && plan.dwellSeconds <= kLongestDwellSeconds))
        refusals.push_back("the dwell " + valueText(plan.dwellSeconds) + " s is not within 0 to " +
                           valueText(kLongestDwellSeconds) + " s");
    // The length is worked out only for a count within bounds, which keeps the product small. 5000
    // values up and down take 9999 steps a pass: 10 passes fit, 11 do not.
    if (plan.count < 1 || plan.count > kMostRepeats)
        refusals.push_back("the count " + std::to_string(plan.count) + " is not within 1 to " +
                           std::to_string(kMostRepeats));
    else if (stepsPerPass(plan) * static_cast<size_t>(plan.count) > kMostSteps)
        refusals.push_back("the sweep would take more than " + std::to_string(kMostSteps) + " steps");
    return refusals;
}

std::vector<double> stepsOf(const Plan &plan)
{
    // 1, 2, 3 up and down become 1, 2, 3, 2, 1: the reversed part skips its first element, and the
    // empty check keeps that skip from running past the end. With a count of 2 the passes join as
    // 1, 1.
    std::vector<double> pass = plan.values;
    if (plan.direction == Direction::Down)
        std::reverse(pass.begin(), pass.end());
    else if (plan.direction == Direction::UpDown)
        pass.insert(pass.end(), plan.values.rbegin() + (plan.values.empty() ? 0 : 1), plan.values.rend());
    std::vector<double> steps;
    for (int i = 0; i < plan.count; ++i)
        steps.insert(steps.end(), pass.begin(), pass.end());
    return steps;
}

Values listFromText(std::string_view text)
{
    Values result;
    int line = 1;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\n')
            ++line;
        // Runs of separators count as one, so "1,,2" holds two values.
        if (c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        const size_t end = std::min(text.find_first_of(", \t\r\n", at), text.size());
        const std::string_view word = text.substr(at, end - at);
        double value = 0.0;
        // from_chars takes no leading plus sign, so it is stepped over.
        const char *first = word.data() + (word.front() == '+' ? 1 : 0);
        const auto [stop, problem] = std::from_chars(first, word.data() + word.size(), value);
        // The whole word must be used up: "1.5V" is refused although it begins with a number.
        if (problem != std::errc() || stop != word.data() + word.size())
            result.refusals.push_back("\"" + std::string(word.substr(0, 40)) + "\" on line " +
                                      std::to_string(line) + " is no number");
        else if (result.values.size() < kMostValues)
            result.values.push_back(value);
        else
            result.refusals.push_back("the list holds more than " + std::to_string(kMostValues) + " values");
        if (result.refusals.size() == kMostListRefusals)
            break;
        at = end;
    }
    if (!result.refusals.empty())
        result.values.clear();
    return result;
}

Values listFromFile(const std::string &path)
{
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before the check for
    // a regular file can refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {{}, {"cannot open " + path + ": " + std::strerror(errno)}};
    struct stat status {
    };
    // One byte more than allowed, so that a file over the limit shows itself without being read to
    // its end.
    std::string text(kLongestListFile + 1, '\0');
    size_t got = 0;
    ssize_t n = 0;
    std::string refusal;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        refusal = path + " is not a file";
    // Reads may come in pieces; the loop ends at the end of the file, a full buffer or a refusal.
    // An interrupted read matches neither branch and is tried again.
    while (refusal.empty() && got < text.size() &&
           (n = ::read(fd, text.data() + got, text.size() - got)) != 0) {
        if (n < 0 && errno != EINTR)
            refusal = "cannot read " + path + ": " + std::strerror(errno);
        else if (n > 0)
            got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (refusal.empty() && got > kLongestListFile)
        refusal = path + " is longer than " + std::to_string(kLongestListFile / 1024) + " KiB";
    if (!refusal.empty())
        return {{}, {refusal}};
    text.resize(got);
    return listFromText(text);
}

} // namespace sweep
