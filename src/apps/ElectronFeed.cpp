/*
 * Turns the text of an app-update.yml into one address to ask, and the answer from that address
 * into a version. from() reads each setting through yamlValue(), builds the address for the
 * provider and lets FeedAddress::https() decide last. latestVersion() needs the isGitHub flag of
 * the same feed, since that alone selects JSON or YAML reading.
 */
#include "apps/ElectronFeed.h"

#include "apps/FeedAddress.h"
#include "base/Text.h"
#include "model/CodePoints.h"

#include <nlohmann/json.hpp>

namespace vantry {

namespace {

constexpr std::string_view kValueTrim = " '\"";

// A repository owner or name is one path segment: never a "/" or a "..".
bool isRepositoryName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

}  // namespace

std::optional<std::string> ElectronFeed::yamlValue(std::string_view key, std::string_view text) {
    const std::string prefix = std::string(key) + ":";
    for (std::string_view line : splitNonEmpty(text, '\n')) {
        // The CR goes first because neither trim set holds it, so it would otherwise stay in the
        // value. back() needs a non-empty line, which splitNonEmpty provides.
        if (line.back() == '\r') line.remove_suffix(1);
        line = trimmedView(line, " \t");
        if (line.starts_with(prefix)) return trimmed(line.substr(prefix.size()), kValueTrim);
    }
    return std::nullopt;
}

std::optional<ElectronFeed> ElectronFeed::from(std::string_view configuration) {
    const auto provider = yamlValue("provider", configuration);
    if (!provider) return std::nullopt;
    std::string address;
    bool gitHub = false;
    if (*provider == "github") {
        const auto owner = yamlValue("owner", configuration);
        const auto repo = yamlValue("repo", configuration);
        // Percent-encoding leaves dots as they are, so a ".." would survive into the path unless
        // it is refused here.
        if (!owner || !repo || !isRepositoryName(*owner) || !isRepositoryName(*repo)) return std::nullopt;
        address = std::string(kReleasesAPI) + "/repos/" + FeedAddress::percentEncoded(*owner) + "/" +
                  FeedAddress::percentEncoded(*repo) + "/releases/latest";
        gitHub = true;
    } else if (*provider == "generic") {
        auto base = yamlValue("url", configuration);
        if (!base || base->empty()) return std::nullopt;
        if (base->ends_with('/')) base->pop_back();
        const auto channel = yamlValue("channel", configuration);
        // Channel "beta" gives "beta-mac.yml".
        const std::string fileName =
            !channel || channel->empty() || *channel == "latest" ? "latest-mac.yml" : *channel + "-mac.yml";
        address = *base + "/" + FeedAddress::percentEncoded(fileName);
    } else {
        return std::nullopt;
    }
    // The url went in unencoded, so this is where a base with a space or another scheme is
    // refused.
    auto checked = FeedAddress::https(address);
    if (!checked) return std::nullopt;
    return ElectronFeed{std::move(*checked), gitHub};
}

std::optional<std::string> ElectronFeed::latestVersion(std::string_view body, bool isGitHub) {
    if (isGitHub) {
        // With exceptions off, a body that is not JSON parses to a discarded value, which is not
        // an object.
        auto release = nlohmann::json::parse(body, nullptr, false);
        if (!release.is_object()) return std::nullopt;
        auto tag = release.find("tag_name");
        if (tag == release.end() || !tag->is_string()) return std::nullopt;
        return tag->get<std::string>();
    }
    if (!isWellFormedUtf8(body)) return std::nullopt;
    return yamlValue("version", body);
}

}  // namespace vantry
