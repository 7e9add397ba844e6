/*
 * Holds the first of eight numbered guards that is free, in a static that keeps it until release.
 */
#include "src/copy_place.h"

#include <memory>

#include "platform/instance_guard.h"

namespace
{

constexpr const char *kPlaceGuardName = "com_vorxlabs_apps_VORX4270.place/";
constexpr int kPlaces = 8; // copies beyond these take the first place again

std::unique_ptr<platform::InstanceGuard> PlaceGuard;
int HeldPlace = 0;

} // namespace

std::string copyPlaceGuardName(int place)
{
    return kPlaceGuardName + std::to_string(place);
}

int takeCopyPlace()
{
    if (PlaceGuard)
        return HeldPlace;
    for (int place = 0; place < kPlaces; ++place) {
        auto guard = std::make_unique<platform::InstanceGuard>(copyPlaceGuardName(place));
        // A guard not won is destroyed as this turn ends; a held one moves to PlaceGuard and so
        // outlives the call.
        if (guard->held()) {
            PlaceGuard = std::move(guard);
            HeldPlace = place;
            return place;
        }
    }
    return 0;
}

void releaseCopyPlace()
{
    PlaceGuard.reset();
    HeldPlace = 0;
}
