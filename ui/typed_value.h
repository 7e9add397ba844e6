// What becomes of a value typed into a numeric display, and the words that
// tell the operator when it was not taken as typed.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "ui/numeric_value.h"

namespace ui
{

struct TypedValue {
    enum class Outcome { Taken, Clamped, Refused };
    Outcome outcome;
    double value; // what the control holds afterwards
};

// Reads the typed text against the control's numbers (a number with a
// decimal point; blanks around it are ignored). Changes nothing.
TypedValue readTypedValue(const QString &typed, const NumericValue &numbers);

// "Peak: 5 is above 0.00; set to 0.00", or the refusal; nothing when the
// value was taken as typed. With a range name the clamp names the whole
// range: "VTH: 0 is above the zoomed range -1.10 to -0.98; set to -0.98".
// Numbers are shown with the control's digits, without trailing zeros past
// the second.
std::optional<std::string> typedValueFeedback(const std::string &label, const QString &typed,
                                              const NumericValue &numbers, int digits,
                                              const std::string &rangeName = {});

} // namespace ui
