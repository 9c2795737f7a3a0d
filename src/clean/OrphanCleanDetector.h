#pragma once

#include "clean/CleanDetecting.h"

#include <functional>
#include <optional>
#include <string>

namespace vantry {

// Offers the folders apps leave in the caches, logs and saved window states
// (and their XDG counterparts) once the app is gone: named after a bundle
// identifier that is neither installed nor known to the system, not
// protected, and unchanged for 30 days. Without the installed-apps list
// nothing is offered.
class OrphanCleanDetector final : public CleanTargetDetector {
public:
    using RegisteredAppTest = std::function<bool(const std::string& bundleIdentifier)>;

    // Without a test the system's app registry answers.
    explicit OrphanCleanDetector(CleanTarget target, RegisteredAppTest isRegisteredApp = {});

    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;

    // "com.example.App" from "com.example.App" or "com.example.App.savedState";
    // none unless it begins with com., org., net. or io. and has two pieces.
    static std::optional<std::string> bundleIdentifier(std::string_view itemName);
    // The identifier's last piece, its first letter raised unless it holds a
    // capital already.
    static std::string appName(std::string_view bundleIdentifier);

private:
    RegisteredAppTest isRegisteredApp_;
};

}  // namespace vantry
