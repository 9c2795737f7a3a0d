#include "apps/CaskManifest.h"

#include "platform/Log.h"
#include "processes/CommandPresence.h"

#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <memory>

namespace vantry {

std::vector<std::string> CaskManifest::zapTrashPaths(const nlohmann::json& zap) {
    std::vector<std::string> paths;
    if (!zap.is_array()) return paths;
    for (const auto& stanza : zap) {
        if (!stanza.is_object()) continue;
        auto trash = stanza.find("trash");
        if (trash == stanza.end()) continue;
        if (trash->is_string()) {
            paths.push_back(trash->get<std::string>());
        } else if (trash->is_array()) {
            for (const auto& entry : *trash) {
                if (entry.is_string()) paths.push_back(entry.get<std::string>());
            }
        }
    }
    std::erase_if(paths, [](const std::string& path) { return path.empty(); });
    return paths;
}

std::optional<CaskManifest> CaskManifest::fromJSON(const nlohmann::json& cask) {
    auto token = cask.find("token");
    if (token == cask.end() || !token->is_string() || token->get<std::string>().empty()) return std::nullopt;
    CaskManifest manifest;
    manifest.token = token->get<std::string>();
    if (auto installed = cask.find("installed"); installed != cask.end() && installed->is_string()) {
        manifest.version = installed->get<std::string>();
    }
    auto artifacts = cask.find("artifacts");
    if (artifacts == cask.end() || !artifacts->is_array()) return manifest;
    for (const auto& artifact : *artifacts) {
        if (!artifact.is_object()) continue;
        if (auto app = artifact.find("app"); app != artifact.end() && app->is_array()) {
            auto target = artifact.find("target");
            if (target != artifact.end() && target->is_string() && !target->get<std::string>().empty()) {
                manifest.appTargets.push_back(target->get<std::string>());
            } else {
                for (const auto& bundle : *app) {
                    if (bundle.is_string()) manifest.appTargets.push_back("/Applications/" + bundle.get<std::string>());
                }
            }
        }
        if (auto zap = artifact.find("zap"); zap != artifact.end() && zap->is_array()) {
            auto paths = zapTrashPaths(*zap);
            manifest.zapPaths.insert(manifest.zapPaths.end(), paths.begin(), paths.end());
        }
    }
    return manifest;
}

std::vector<CaskManifest> CaskManifest::parse(std::string_view json) {
    std::vector<CaskManifest> manifests;
    auto document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return manifests;
    auto casks = document.find("casks");
    if (casks == document.end() || !casks->is_array()) return manifests;
    for (const auto& cask : *casks) {
        if (!cask.is_object()) return {};
    }
    for (const auto& cask : *casks) {
        if (auto manifest = fromJSON(cask)) manifests.push_back(std::move(*manifest));
    }
    return manifests;
}

std::vector<CaskManifest> CaskManifest::loadInstalled(CommandRunner& runner) {
    const std::string brew = locateCommand(runner, "brew");
    if (!brew.starts_with('/')) return {};
    auto manifests = parse(runner(brew, {"info", "--json=v2", "--installed"}, 120.0).out);
    long applications = 0;
    for (const auto& manifest : manifests) applications += manifest.appTargets.empty() ? 0 : 1;
    Log("cask").notice("brew reports {} cask(s), {} of them applications", manifests.size(), applications);
    return manifests;
}

std::map<std::string, std::string> CaskManifest::tokensByAppPath(const std::vector<CaskManifest>& manifests,
                                                                 const std::string& home) {
    std::map<std::string, std::string> tokens;
    for (const auto& manifest : manifests) {
        for (const auto& target : manifest.appTargets) {
            std::string expanded = target.starts_with('~') ? home + target.substr(1) : target;
            std::unique_ptr<char, decltype(&::free)> real(::realpath(expanded.c_str(), nullptr), &::free);
            if (!real) continue;  // nothing there
            tokens[real.get()] = manifest.token;
        }
    }
    return tokens;
}

}  // namespace vantry
