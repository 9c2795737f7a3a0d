#pragma once

#include "platform/FileIdentity.h"

#include "model/AttributionEvidence.h"
#include "model/DebianRemovalPlan.h"
#include "model/FootprintIdentity.h"
#include "model/Hashing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One file or folder tied to an app, with how it was tied (identity: path;
// equality and hashing over every field).
struct AttributedPath {
    std::string path;
    std::int64_t sizeBytes = 0;
    AttributionEvidence evidence = AttributionEvidence::normalizedName;
    Confidence confidence = Confidence::low;
    std::string matchedValue;  // the identifier or name that matched
    std::string domain;        // the place the path was found under
    bool requiresPrivilege = false;
    // Which object the path named when it was measured: a removal takes only
    // that object, never what a swap put in its place since.
    std::optional<FileIdentity> identity;

    friend bool operator==(const AttributedPath&, const AttributedPath&) = default;
};

// The files attributed to one app.
struct AppFootprint {
    std::string bundlePath;
    FootprintIdentity identity;
    std::vector<AttributedPath> paths;
    // What the package system that owns the app keeps when it removes it (a
    // Debian package's configuration files, as dpkg lists them), and whether
    // that could not be read.
    std::vector<std::string> keptByOwner;
    bool keptByOwnerUnread = false;
    // What its package system's removal takes with it, read at the look:
    // the plan the review lists and the uninstall runs (a Debian package's);
    // nothing for an app no package system removes, or where it could not
    // be read (`ownerRemovalUnread`).
    std::optional<DebianRemovalPlan> ownerRemoval;
    bool ownerRemovalUnread = false;

    // Paths tied by container metadata, the bundle identifier or an
    // app-private name that need no privilege, in path order.
    std::vector<std::string> removablePaths() const;
    // The size of the paths that need no privilege, or of all of them.
    std::int64_t bytes(bool includePrivileged) const;
};

}  // namespace vantry

template <>
struct std::hash<vantry::AttributedPath> {
    std::size_t operator()(const vantry::AttributedPath& p) const noexcept {
        return vantry::hashAll(p.path, p.sizeBytes, static_cast<int>(p.evidence), static_cast<int>(p.confidence),
                               p.matchedValue, p.domain, p.requiresPrivilege, p.identity ? p.identity->inode : 0);
    }
};
