#pragma once

#include <cstdint>
#include <string>

namespace vantry {

// The Trash as the clean side empties it.
struct TrashCan {
    // An item the user's account could not remove; only an administrator can.
    struct Blocked {
        std::string path;
        std::int64_t bytes = 0;

        friend bool operator==(const Blocked&, const Blocked&) = default;
    };
};

}  // namespace vantry
