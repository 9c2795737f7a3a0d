#pragma once

#include "clean/CleanScanContext.h"
#include "platform/Places.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Where the detectors look for one scan's home folder: the home-relative
// places the catalogs name, each followed by its Linux counterparts from the
// place table ("Library/Caches/pip" also answers "$XDG_CACHE_HOME/pip").
class CleanHomePlaces {
public:
    // The process's own table when the home is the process's home folder,
    // else a table of that home with the default XDG folders below it.
    explicit CleanHomePlaces(std::string home);
    // The scan's own table when the context carries one, else as above.
    explicit CleanHomePlaces(const CleanScanContext& context);
    CleanHomePlaces(const CleanHomePlaces&) = delete;
    CleanHomePlaces& operator=(const CleanHomePlaces&) = delete;

    const std::string& home() const { return home_; }
    const Places& places() const { return *places_; }

    // home + "/" + subpath, then the same rest below every counterpart of
    // the place the subpath begins with; without repeats.
    std::vector<std::string> paths(std::string_view subpath) const;
    // The place's paths, its literal one reached from this home.
    std::vector<std::string> paths(Place place) const;

private:
    void adopt(const Places* given);

    std::string home_;
    std::optional<Places> own_;
    const Places* places_ = nullptr;
};

}  // namespace vantry
