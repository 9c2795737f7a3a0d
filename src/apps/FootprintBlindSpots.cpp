/*
 * Keeps one map from abbreviated place to kind behind one mutex, shared by the whole process.
 * record() fills it until it is full or cleared, and the readers hand out copies, so no caller
 * holds a reference into the map once the lock is gone.
 */
#include "apps/FootprintBlindSpots.h"

#include "model/BTMItem.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"

#include <mutex>

namespace vantry {

namespace {

struct Register {
    std::mutex mutex;
    std::map<std::string, FootprintBlindSpots::Kind> places;
};

Register& store() {
    // Since it is never destroyed, code that still runs during process exit can use the mutex and
    // the map.
    static auto* shared = new Register;  // process-wide, never released
    return *shared;
}

const Log& blindSpotsLog() {
    static const Log log("footprint-blind-spots");
    return log;
}

}  // namespace

void FootprintBlindSpots::record(std::string_view path, std::string_view reason, Kind kind) {
    std::string place = abbreviatingHome(std::string(path), homeFolder());
    {
        std::lock_guard lock(store().mutex);
        auto& places = store().places;
        // A place turned away because the register is full is not logged either.
        if (places.size() >= kCapacity || places.contains(place)) return;
        places.emplace(place, kind);
    }
    // Logged after the lock is released, so writing the message does not hold up other threads.
    blindSpotsLog().notice("could not read {} — {}", place, reason);
}

std::vector<std::string> FootprintBlindSpots::allPlaces() {
    std::vector<std::string> result;
    std::lock_guard lock(store().mutex);
    for (const auto& [place, kind] : store().places) result.push_back(place);
    return result;  // the map keeps them sorted
}

std::vector<std::string> FootprintBlindSpots::unsearchedPlaces() {
    std::vector<std::string> result;
    std::lock_guard lock(store().mutex);
    for (const auto& [place, kind] : store().places) {
        if (kind == Kind::couldNotLook) result.push_back(place);
    }
    return result;
}

std::map<std::string, FootprintBlindSpots::Kind> FootprintBlindSpots::snapshot() {
    std::lock_guard lock(store().mutex);
    // The copy is made before the guard unlocks.
    return store().places;
}

void FootprintBlindSpots::clear() {
    std::lock_guard lock(store().mutex);
    store().places.clear();
}

}  // namespace vantry
