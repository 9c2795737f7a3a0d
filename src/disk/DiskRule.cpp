#include "disk/DiskRule.h"

#include "base/SystemErrorText.h"

#include "base/ByteUnits.h"
#include "base/PathText.h"
#include "base/Text.h"
#include "files/DirectorySizer.h"
#include "files/FolderReader.h"
#include "files/ScanBeacon.h"
#include "platform/AreaLogs.h"
#include "platform/CommandRunner.h"
#include "platform/Log.h"
#include "platform/PlaceFitness.h"
#include "platform/Places.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace vantry {

namespace {

constexpr double kDockerSeconds = 15;
constexpr double kBrewSeconds = 30;

std::string withHome(std::string_view path, const std::string& home) {
    if (path == "~") return home;
    if (path.starts_with("~/")) return home + std::string(path.substr(1));
    return std::string(path);
}

}  // namespace

std::string ReclaimMethod::neededTool() const {
    if (const auto* command = std::get_if<Command>(&kind)) return command->tool;
    if (std::holds_alternative<Docker>(kind)) return "docker";
    if (std::holds_alternative<Brew>(kind)) return "brew";
    return {};
}

bool ReclaimMethod::reversible() const {
    return std::holds_alternative<Move>(kind) || std::holds_alternative<MoveContents>(kind);
}

std::vector<DiskRule> DiskRule::catalog() {
    using M = ReclaimMethod;
    auto contents = [](std::vector<std::string> paths) { return M{M::MoveContents{std::move(paths)}}; };
    return {
        {"docker", "Docker images", "Unused images & build cache \u2014 re-pulls when needed.", "shippingbox",
         M{M::Docker{}}, ClearCategory::buildArtifact},
        {"pnpm", "pnpm store", "Safe prune \u00B7 rebuilds on install.", "cube.box",
         M{M::Command{"pnpm store prune", "pnpm", {"~/Library/pnpm/store", "~/.pnpm-store"}}},
         ClearCategory::packageCache},
        {"appcaches", "Your apps' cache", "Scratch copies apps keep so they open faster next time.", "folder",
         contents({"~/Library/Caches"}), ClearCategory::appCache},
        {"simulators", "Unused simulators", "OS versions you removed.", "iphone", M{M::Simulators{}},
         ClearCategory::buildArtifact},
        {"derived", "Xcode DerivedData", "Build intermediates \u2014 rebuild on next build.", "hammer",
         contents({"~/Library/Developer/Xcode/DerivedData"}), ClearCategory::buildArtifact},
        {"devsupport", "Xcode device support", "Re-extracted when you next attach a device.", "iphone.gen3",
         contents({"~/Library/Developer/Xcode/iOS DeviceSupport", "~/Library/Developer/Xcode/watchOS DeviceSupport",
                   "~/Library/Developer/Xcode/tvOS DeviceSupport"}),
         ClearCategory::buildArtifact},
        {"npm", "npm cache", "Re-downloads on next install.", "cube.box", contents({"~/.npm/_cacache"}),
         ClearCategory::packageCache},
        {"cargo", "Rust cargo cache", "Re-downloads crates on next build.", "cube.box",
         contents({"~/.cargo/registry/cache", "~/.cargo/registry/src"}), ClearCategory::packageCache},
        {"gomod", "Go module cache", "Re-downloads modules on next build.", "cube.box",
         M{M::Command{"go clean -modcache", "go", {"~/go/pkg/mod"}}}, ClearCategory::packageCache},
        {"bun", "Bun cache", "Re-downloads on next install.", "cube.box", contents({"~/.bun/install/cache"}),
         ClearCategory::packageCache},
        {"gradle", "Gradle cache", "Re-downloads on next build.", "cube.box", contents({"~/.gradle/caches"}),
         ClearCategory::packageCache},
        {"brew", "Homebrew", "Old formula versions & downloads.", "mug", M{M::Brew{}}, ClearCategory::packageCache},
        {"ipsw", "Old device update files",
         "Installer files from past iPhone or iPad updates. The updates themselves finished long ago.",
         "arrow.down.app",
         contents({"~/Library/iTunes/iPhone Software Updates", "~/Library/iTunes/iPad Software Updates"}),
         ClearCategory::appCache},
        {"logs", "App activity logs",
         "Diaries apps write about what they did. Useful to the people who make apps, not to your computer.", "doc.text",
         contents({"~/Library/Logs"}), ClearCategory::appCache},
    };
}

std::vector<DiskRule> DiskRule::applicable(const RuleSettings& settings,
                                           const std::function<bool(std::string_view)>& toolExists) {
    const bool developer = settings.features.contains(FeatureFlag::developer);
    std::vector<DiskRule> rules;
    for (auto& rule : catalog()) {
        if (rule.category != ClearCategory::appCache && !developer) continue;
        if (std::holds_alternative<ReclaimMethod::Simulators>(rule.method.kind)) continue;
        if (auto tool = rule.method.neededTool(); !tool.empty() && !(toolExists && toolExists(tool))) continue;
        const bool enabled = rule.category == ClearCategory::appCache        ? settings.clearAppCaches
                             : rule.category == ClearCategory::buildArtifact ? settings.clearBuildArtifacts
                                                                             : settings.clearPackageCaches;
        if (!enabled) continue;
        rules.push_back(std::move(rule));
    }
    return rules;
}

DiskCategory DiskRule::row(bool isProtected) const {
    DiskCategory row;
    row.ruleId = id;
    row.name = label;
    row.why = why;
    row.symbol = symbol;
    row.reversible = method.reversible();
    row.group = category;
    row.sizeGB = 0;
    row.scanning = true;
    row.isProtected = isProtected;
    return row;
}

RuleReading DiskRule::measure(const RuleSystem& system) const {
    using M = ReclaimMethod;
    const Places& places = *system.places;
    if (const auto* move = std::get_if<M::Move>(&method.kind)) {
        return {sizeInGB(rulePaths(move->paths, places), system.scope), {}};
    }
    if (const auto* contents = std::get_if<M::MoveContents>(&method.kind)) {
        auto listed = folderContents(contents->paths, places);
        return {sizeInGB(listed.entries, system.scope), std::move(listed.couldNotLook)};
    }
    if (const auto* command = std::get_if<M::Command>(&method.kind)) {
        return {sizeInGB(rulePaths(command->sizePaths, places), system.scope), {}};
    }
    if (std::holds_alternative<M::Docker>(method.kind)) return {dockerReclaimableGB(system), {}};
    if (std::holds_alternative<M::Brew>(method.kind)) return {brewCleanupGB(system), {}};
    auto reach = DirectorySizer::reach(withHome("~/Library/Developer/CoreSimulator/Caches", places.home()),
                                       system.scope, ScanBeacon::currentHand());
    return {reach ? static_cast<double>(reach->bytes) / kBytesPerGB : 0.0, {}};
}

std::vector<std::string> rulePaths(const std::vector<std::string>& paths, const Places& places) {
    std::vector<std::string> answered;
    for (const auto& path : paths) {
        const std::string expanded = withHome(path, places.home());
        bool known = false;
        for (Place place : allPlaces()) {
            if (places.literal(place) != expanded) continue;
            for (auto& each : places.paths(place)) answered.push_back(std::move(each));
            known = true;
            break;
        }
        if (!known) answered.push_back(expanded);
    }
    return answered;
}

FolderContents folderContents(const std::vector<std::string>& folders, const Places& places) {
    FolderContents result;
    for (const auto& folder : rulePaths(folders, places)) {
        FolderReader reader(folder, true);
        if (!reader.isOpen()) {
            // A missing cache folder is simply empty.
            if (reader.error() == ENOENT) continue;
            result.couldNotLook.push_back(folder);
            diskLog().error("could not list {}: {} \u2014 its size is unknown, not zero", pub(folder),
                            pub(systemErrorText(reader.error())));
            continue;
        }
        std::vector<std::string> entries;
        while (const auto* entry = reader.next()) entries.push_back(joinPath(folder, entry->d_name));
        // A work tree or a user folder in a cache folder is no part of what the rule frees.
        std::erase_if(entries, [&](const std::string& entry) { return neverACache(places, entry).has_value(); });
        if (reader.failed()) {
            result.couldNotLook.push_back(folder);
            diskLog().error("could not list {}: the listing broke off \u2014 its size is unknown, not zero",
                            pub(folder));
            continue;
        }
        for (auto& entry : entries) result.entries.push_back(std::move(entry));
    }
    return result;
}

double sizeInGB(const std::vector<std::string>& paths, const ScanScope& scope) {
    if (paths.empty()) return 0;
    std::int64_t total = 0;
    for (const auto& [path, reach] : DirectorySizer::reaches(paths, scope)) total += reach.bytes;
    return static_cast<double>(total) / kBytesPerGB;
}

double parseToolSizeGB(std::string_view text, double step) {
    std::string upper(trimmedView(text, " \t"));
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::size_t length = 0;
    while (length < upper.size() && (std::isdigit(static_cast<unsigned char>(upper[length])) || upper[length] == '.')) {
        ++length;
    }
    const double number = decimalNumber(std::string_view(upper).substr(0, length)).value_or(0);
    int power = 0;
    if (upper.find("TB") != std::string::npos) power = 4;
    else if (upper.find("GB") != std::string::npos) power = 3;
    else if (upper.find("MB") != std::string::npos) power = 2;
    else if (upper.find("KB") != std::string::npos) power = 1;
    else return 0;
    return number * std::pow(step, power) / kBytesPerGB;
}

double dockerReclaimableGB(const RuleSystem& system) {
    const std::string docker = system.locate ? system.locate("docker") : std::string();
    if (docker.empty()) return 0;
    auto result = (*system.runner)(docker, {"system", "df", "--format", "{{.Reclaimable}}"}, kDockerSeconds);
    double total = 0;
    // Docker's units are powers of 1,000.
    for (auto line : splitNonEmpty(result.out, '\n')) total += parseToolSizeGB(line, 1000);
    return total;
}

double brewCleanupGB(const RuleSystem& system) {
    const std::string brew = system.locate ? system.locate("brew") : std::string();
    if (brew.empty()) return 0;
    auto result = (*system.runner)(brew, {"cleanup", "-ns"}, kBrewSeconds);
    // The dry run prints the total among its lines, on either stream, its
    // units powers of 1,024.
    double largest = 0;
    for (const auto& stream : {result.out, result.err}) {
        std::string text = stream;
        std::replace(text.begin(), text.end(), '\n', ' ');
        for (auto piece : splitNonEmpty(text, ' ')) largest = std::max(largest, parseToolSizeGB(piece, 1024));
    }
    return largest;
}

}  // namespace vantry
