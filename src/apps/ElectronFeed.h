#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// Where an Electron app that updates itself looks for new versions, from
// the "app-update.yml" in its resources: the latest release of a repository
// on the code-hosting service (answered as JSON) or a "latest-mac.yml" file
// in a web folder (answered as YAML).
struct ElectronFeed {
    static constexpr std::string_view kReleasesAPI = "https://api.github.com";

    std::string url;
    bool isGitHub = false;

    friend bool operator==(const ElectronFeed&, const ElectronFeed&) = default;

    // The value of the first line (indentation ignored, CR line ends
    // allowed) that begins with the key and ":", trimmed of spaces,
    // apostrophes and double quotes; it may be empty. Not a YAML parser:
    // comments stay in the value.
    static std::optional<std::string> yamlValue(std::string_view key, std::string_view text);

    // The feed of an app-update.yml: provider "github" with an owner and a
    // repo (neither holding "/" or ".."), each percent-encoded into the
    // releases address; or provider "generic" with an https "url" (one
    // trailing "/" dropped) and the channel's file name ("latest-mac.yml"
    // for no, an empty or the "latest" channel). Nothing for any other
    // provider, a missing key, or an address that is not https.
    static std::optional<ElectronFeed> from(std::string_view configuration);

    // The version in a feed's answer: the JSON string "tag_name" of a
    // release, or the "version:" line of a YAML file that is valid UTF-8.
    static std::optional<std::string> latestVersion(std::string_view body, bool isGitHub);
};

}  // namespace vantry
