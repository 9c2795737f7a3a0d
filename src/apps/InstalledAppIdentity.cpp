#include "apps/InstalledAppIdentity.h"

#include "apps/FootprintDescent.h"
#include "base/PathText.h"
#include "base/TextCase.h"
#include "model/FootprintIdentityCache.h"
#include "model/SignerIdentity.h"

#include <set>

namespace vantry {

namespace {

bool isDesktopEntry(const InstalledApp& app) { return app.bundlePath.ends_with(".desktop"); }

std::string withoutExtension(const std::string& name) {
    const std::string extension = pathExtension(name);
    return extension.empty() ? name : name.substr(0, name.size() - extension.size() - 1);
}

FootprintIdentity desktopIdentity(const InstalledApp& app) {
    FootprintIdentity identity;
    identity.bundleID = app.bundleId;
    identity.displayName = app.name;
    std::set<std::string> names;
    for (const std::string& name : {app.executableName, lowercased(app.name), app.package.value_or("")}) {
        if (!name.empty() && names.insert(name).second) identity.embeddedNames.push_back(name);
    }
    return identity;
}

}  // namespace

std::vector<std::string> embeddedNames(const std::string& bundlePath) {
    std::set<std::string> names;
    const std::string contents = joinPath(bundlePath, "Contents");
    if (auto listed = listEntryNames(joinPath(contents, "MacOS"))) names.insert(listed->begin(), listed->end());
    for (const char* folder : {"Library/LoginItems", "XPCServices", "PlugIns", "Library/SystemExtensions", "Frameworks"}) {
        auto listed = listEntryNames(joinPath(contents, folder));
        if (!listed) continue;
        for (const auto& name : *listed) names.insert(withoutExtension(name));
    }
    names.erase("");
    return {names.begin(), names.end()};
}

FootprintIdentity makeFootprintIdentity(const InstalledApp& app) {
    if (isDesktopEntry(app)) return desktopIdentity(app);
    FootprintIdentity identity;
    const auto signer = cachedSignerIdentity(app.bundlePath);
    if (signer && signer->trust != SignerIdentity::Trust::unsignedCode) {
        identity.teamID = signer->teamID;
        identity.publisher = signer->publisher;
        identity.bundleID = signer->bundleID ? signer->bundleID : app.bundleId;
    } else {
        identity.bundleID = app.bundleId;
    }
    // App groups and iCloud containers come from a signature's entitlements;
    // without code signatures they stay empty.
    identity.embeddedNames = embeddedNames(app.bundlePath);
    identity.displayName = app.name;
    return identity;
}

FootprintIdentity cachedFootprintIdentity(const InstalledApp& app) {
    if (auto cached = footprintIdentityCache().value(app.bundlePath)) return *cached;
    FootprintIdentity identity = makeFootprintIdentity(app);
    footprintIdentityCache().insert(identity, app.bundlePath);
    return identity;
}

}  // namespace vantry
