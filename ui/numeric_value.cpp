#include "ui/numeric_value.h"

#include <algorithm>
#include <cmath>

namespace ui
{

NumericValue::NumericValue(double minimum, double maximum, double increment, double initial, bool limited)
    : minimum_(minimum), maximum_(maximum), increment_(increment), value_(initial), limited_(limited)
{
    value_ = clamped(initial);
}

bool NumericValue::set(double value)
{
    if (!std::isfinite(value))
        return false;
    value_ = clamped(value);
    return true;
}

bool NumericValue::setMaximum(double maximum)
{
    if (!std::isfinite(maximum) || maximum < minimum_)
        return false;
    maximum_ = maximum;
    value_ = clamped(value_);
    return true;
}

bool NumericValue::setMinimum(double minimum)
{
    if (!std::isfinite(minimum) || minimum > maximum_)
        return false;
    minimum_ = minimum;
    value_ = clamped(value_);
    return true;
}

bool NumericValue::setIncrement(double increment)
{
    if (!std::isfinite(increment) || increment <= 0.0)
        return false;
    increment_ = increment;
    return true;
}

double NumericValue::stepped(int steps) const
{
    return clamped(value_ + steps * increment_);
}

double NumericValue::fraction() const
{
    const double span = maximum_ - minimum_;
    if (span <= 0.0)
        return 0.0;
    return std::clamp((value_ - minimum_) / span, 0.0, 1.0);
}

double NumericValue::clamped(double value) const
{
    if (!limited_)
        return value;
    return std::clamp(value, minimum_, maximum_);
}

} // namespace ui
