#pragma once

#include "platform/CommandRunner.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One installed Homebrew cask: where its app bundles are and what its zap
// stanza would move to the Trash.
struct CaskManifest {
    std::string token;    // never empty
    std::string version;  // "" when Homebrew reports none
    // An explicit target as given, else "/Applications/" + the bundle name.
    std::vector<std::string> appTargets;
    // The zap stanza's "trash" entries as Homebrew gives them ("~", wildcards), never "".
    std::vector<std::string> zapPaths;

    friend bool operator==(const CaskManifest&, const CaskManifest&) = default;

    // The installed casks (`brew info --json=v2 --installed`), in Homebrew's
    // order; empty without Homebrew or with output that is not its JSON.
    static std::vector<CaskManifest> loadInstalled(CommandRunner& runner);
    static std::vector<CaskManifest> parse(std::string_view json);
    // Nothing without a non-empty "token".
    static std::optional<CaskManifest> fromJSON(const nlohmann::json& cask);
    static std::vector<std::string> zapTrashPaths(const nlohmann::json& zap);
    // Resolved app path -> token, for the targets that exist ("~" expanded
    // with `home`); a later cask wins a path.
    static std::map<std::string, std::string> tokensByAppPath(const std::vector<CaskManifest>& manifests,
                                                              const std::string& home);
};

}  // namespace vantry
