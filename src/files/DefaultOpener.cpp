#include "files/DefaultOpener.h"

#include "platform/Log.h"

namespace vantry {

std::optional<DefaultOpener> DefaultOpener::resolve(const std::string& file, const DefaultApplicationLookup& workspace) {
    auto application = workspace.applicationFor(file);
    if (!application) {
        Log("disk").debug("no registered opener for {}", priv(file));
        return std::nullopt;
    }
    // The app never names itself as a file's opener.
    if (auto own = workspace.ownApplication(); own && *own == *application) return std::nullopt;
    return DefaultOpener{*application, workspace.displayName(*application)};
}

}  // namespace vantry
