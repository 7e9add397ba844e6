#include "ui/typed_value.h"

#include <cmath>

namespace ui
{
namespace
{

constexpr int kKeptDigits = 2;

std::optional<double> parsed(const QString &typed)
{
    bool ok = false;
    const double value = typed.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString shown(double value, int digits)
{
    QString text = QString::number(value, 'f', digits);
    const int point = text.indexOf('.');
    if (point < 0)
        return text;
    int end = text.size();
    while (end > point + 1 + kKeptDigits && text[end - 1] == '0')
        --end;
    return text.left(end);
}

QString name(const std::string &label)
{
    return QString::fromStdString(label).simplified();
}

// The limit a value beyond it was clamped to, or the named range it lies outside.
QString limitText(bool above, const NumericValue &numbers, int digits, const std::string &rangeName)
{
    if (rangeName.empty())
        return shown(above ? numbers.maximum() : numbers.minimum(), digits);
    return QString("%1 %2 to %3")
        .arg(QString::fromStdString(rangeName), shown(numbers.minimum(), digits),
             shown(numbers.maximum(), digits));
}

} // namespace

TypedValue readTypedValue(const QString &typed, const NumericValue &numbers)
{
    const std::optional<double> value = parsed(typed);
    if (!value)
        return {TypedValue::Outcome::Refused, numbers.value()};
    NumericValue after = numbers;
    after.set(*value);
    const auto outcome = after.value() == *value ? TypedValue::Outcome::Taken : TypedValue::Outcome::Clamped;
    return {outcome, after.value()};
}

std::optional<std::string> typedValueFeedback(const std::string &label, const QString &typed,
                                              const NumericValue &numbers, int digits,
                                              const std::string &rangeName)
{
    const TypedValue result = readTypedValue(typed, numbers);
    const QString text = typed.trimmed();
    QString words;
    switch (result.outcome) {
    case TypedValue::Outcome::Taken:
        return std::nullopt;
    case TypedValue::Outcome::Clamped: {
        const bool above = *parsed(typed) > numbers.maximum();
        words = QString("%1: %2 is %3 %4; set to %5")
                    .arg(name(label), text, above ? "above" : "below",
                         limitText(above, numbers, digits, rangeName), shown(result.value, digits));
        break;
    }
    case TypedValue::Outcome::Refused: {
        const QString hint = text.contains(',') ? " (the decimal mark is a point)" : "";
        words = QString("%1: \"%2\" is not a number%3; kept %4")
                    .arg(name(label), text, hint, shown(result.value, digits));
        break;
    }
    }
    return words.toStdString();
}

} // namespace ui
