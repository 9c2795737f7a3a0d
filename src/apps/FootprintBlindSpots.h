#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The process-wide register of places the footprint hunt could not read
// fully, so screens can say what a footprint may be missing. At most 24
// places, each "~"-abbreviated, the first kind recorded for a place kept and
// logged once (category "footprint-blind-spots"). The footprint survey
// empties it before a new batch of surveys, so what it holds is about the
// apps surveyed last.
class FootprintBlindSpots {
public:
    enum class Kind {
        couldNotLook,  // the place was not searched, or only in part
        sizeIsAFloor,  // attributed, but its size is a lower bound
    };

    static constexpr std::size_t kCapacity = 24;

    static void record(std::string_view path, std::string_view reason, Kind kind);
    // Every place, sorted ascending.
    static std::vector<std::string> allPlaces();
    // The places of kind couldNotLook, sorted ascending.
    static std::vector<std::string> unsearchedPlaces();
    static std::map<std::string, Kind> snapshot();
    static void clear();
};

}  // namespace vantry
