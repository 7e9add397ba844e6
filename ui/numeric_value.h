// The value of a numeric control (slide or numeric field): one double kept
// within a minimum and a maximum, with the step used by keyboard and drag.
// The value is held exactly as given (no snapping to the step).
#pragma once

namespace ui
{

class NumericValue
{
  public:
    // An unlimited value accepts any finite double; its minimum and maximum
    // only scale a slide's track.
    NumericValue(double minimum, double maximum, double increment, double initial, bool limited);

    double value() const { return value_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    double increment() const { return increment_; }
    bool limited() const { return limited_; }

    // Each setter returns false and changes nothing for a non-finite number.
    // A value outside the limits is clamped to them.
    bool set(double value);
    // Lowering the maximum below the value brings the value down with it
    // (raising the minimum likewise); a maximum below the minimum (or a
    // minimum above the maximum) is refused.
    bool setMaximum(double maximum);
    bool setMinimum(double minimum);
    // The increment must be positive.
    bool setIncrement(double increment);

    // The value moved by a whole number of increments, clamped.
    double stepped(int steps) const;
    // Where the value lies between minimum and maximum, 0..1.
    double fraction() const;

  private:
    double clamped(double value) const;

    double minimum_;
    double maximum_;
    double increment_;
    double value_;
    bool limited_;
};

} // namespace ui
