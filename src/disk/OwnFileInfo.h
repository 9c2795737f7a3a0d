#pragma once

#include "base/Dates.h"
#include "disk/OwnFileFinding.h"
#include "disk/OwnFileRelatives.h"
#include "model/LastOpened.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// Everything the inspector shows about one selected document.
struct OwnFileInfo {
    std::string path;
    std::string name;
    std::optional<std::string> kind;  // the survey's kind title; none when it has none
    std::int64_t bytes = 0;
    std::optional<Date> created;
    LastOpened lastOpened = LastOpened::unmeasured();
    std::string place;                 // the folder, the home written as "~"
    std::optional<std::string> folder; // the folder's total label
    std::optional<OwnFileRelatives> relatives;
    OwnFileFinding finding;

    friend bool operator==(const OwnFileInfo&, const OwnFileInfo&) = default;
};

}  // namespace vantry
