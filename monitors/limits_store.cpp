/*
 * Saves the limits to QSettings and reads them back, with a group of keys for each reading and one
 * key for the action. A missing entry gives a default on loading, and bounds, count and action are
 * checked there, so a stored value out of range does not reach the limits.
 */
#include "monitors/limits_store.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace monitors
{
namespace
{

constexpr const char *kOrganisation = "Vorxlabs";
constexpr const char *kApplication = "vorx-control";

QString key(Reading reading, const char *field)
{
    // Indexed by the Reading's number, so the order must follow the enumerators. The names are
    // part of the stored keys, such as "limits/dutyCycle1/low"; renaming one loses the values kept
    // under it.
    static const char *const names[kReadingCount] = {"dieTemperature", "dutyCycle1", "dutyCycle2"};
    return QString("limits/%1/%2").arg(names[static_cast<int>(reading)], field);
}

std::optional<double> storedBound(const QSettings &store, const QString &name)
{
    bool ok = false;
    const double value = store.value(name).toDouble(&ok);
    // A missing entry, or text that is no number, leaves ok false and means no bound.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

void storeBound(QSettings &store, const QString &name, std::optional<double> bound)
{
    // Without the removal, a bound that was cleared would come back at the next load.
    if (bound)
        store.setValue(name, *bound);
    else
        store.remove(name);
}

LimitAction storedAction(const QSettings &store)
{
    const int value = store.value("limits/action", 0).toInt();
    // The numbers are the LimitAction values that saveLimits() writes; any other falls back to
    // Warn.
    return value == 1 ? LimitAction::StopSweep : value == 2 ? LimitAction::PutBack : LimitAction::Warn;
}

} // namespace

LimitSettings loadLimits()
{
    const QSettings store(kOrganisation, kApplication);
    LimitSettings limits;
    for (int i = 0; i < kReadingCount; ++i) {
        const auto reading = static_cast<Reading>(i);
        ReadingLimit &limit = limits.of(reading);
        limit.enabled = store.value(key(reading, "enabled"), false).toBool();
        limit.low = storedBound(store, key(reading, "low"));
        limit.high = storedBound(store, key(reading, "high"));
        // A stored 0, or text that is no number, becomes 1, and 5000 becomes 1000.
        limit.count = std::clamp(store.value(key(reading, "count"), 1).toInt(), 1, kMaxLimitCount);
    }
    limits.action = storedAction(store);
    return limits;
}

void saveLimits(const LimitSettings &limits)
{
    QSettings store(kOrganisation, kApplication);
    for (int i = 0; i < kReadingCount; ++i) {
        const auto reading = static_cast<Reading>(i);
        const ReadingLimit &limit = limits.of(reading);
        store.setValue(key(reading, "enabled"), limit.enabled);
        storeBound(store, key(reading, "low"), limit.low);
        storeBound(store, key(reading, "high"), limit.high);
        store.setValue(key(reading, "count"), limit.count);
    }
    store.setValue("limits/action", static_cast<int>(limits.action));
}

} // namespace monitors
