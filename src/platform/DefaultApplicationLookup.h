#pragma once

#include <optional>
#include <string>

namespace vantry {

// The workspace's answer to "which application opens this file?".
class DefaultApplicationLookup {
public:
    virtual ~DefaultApplicationLookup() = default;

    // The path of the application that opens the file by default; absent
    // when none is registered for its type.
    virtual std::optional<std::string> applicationFor(const std::string& file) const = 0;

    // The application's name as the file manager shows it.
    virtual std::string displayName(const std::string& application) const = 0;

    // This app's own application path, when it is installed.
    virtual std::optional<std::string> ownApplication() const = 0;
};

}  // namespace vantry
