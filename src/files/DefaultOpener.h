#pragma once

#include "platform/DefaultApplicationLookup.h"

#include <optional>
#include <string>

namespace vantry {

// The application that opens a file when the user double-clicks it.
struct DefaultOpener {
    std::string path;  // the application
    std::string name;  // its name as the file manager shows it

    friend bool operator==(const DefaultOpener&, const DefaultOpener&) = default;

    // Absent when no application is registered for the file, or when the
    // only answer is this app itself.
    static std::optional<DefaultOpener> resolve(const std::string& file, const DefaultApplicationLookup& workspace);
};

}  // namespace vantry
