#include "apps/PackageManagerUpdates.h"

#include "base/Text.h"
#include "platform/Log.h"
#include "platform/PackageFolders.h"
#include "platform/SystemRoot.h"
#include "processes/CommandPresence.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace vantry::AppUpdateFeeds {

namespace {

constexpr double kListingSeconds = 120;
constexpr const char* kDash = "—";

const Log& updatesLog() {
    static const Log log("apps");
    return log;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isLetter(char c) { return isLower(c) || (c >= 'A' && c <= 'Z'); }

// The lines of a tool's output, empty ones dropped.
std::vector<std::string_view> lines(std::string_view text) { return splitNonEmpty(text, '\n'); }

// The package a desktop application's owner names, without ":<arch>".
std::string_view packageName(const std::string& owned) {
    return std::string_view(owned).substr(0, owned.find(':'));
}

AppUpdate inPlaceUpdate(std::string id, std::string name, std::string current, std::string latest,
                        std::string source, std::vector<std::string> upgrade) {
    AppUpdate update;
    update.id = std::move(id);
    update.name = std::move(name);
    update.current = std::move(current);
    update.latest = std::move(latest);
    update.source = std::move(source);
    update.inPlace = true;
    update.upgrade = std::move(upgrade);
    return update;
}

// The lines of flatpak's "<application>\t<column>" listings whose first
// column is an application id (not a heading, not a warning).
std::vector<std::pair<std::string, std::string>> idColumns(std::string_view output) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::string_view line : lines(output)) {
        const auto tab = line.find('\t');
        std::string id = trimmed(line.substr(0, tab));
        if (!isFlatpakID(id)) continue;
        rows.emplace_back(std::move(id), tab == std::string_view::npos ? std::string() : trimmed(line.substr(tab + 1)));
    }
    return rows;
}

const char* installationOption(bool user) { return user ? "--user" : "--system"; }

// What an installation has deployed, read before its updates so a build
// changed in between shows as changed; nothing when flatpak does not say.
std::optional<std::vector<FlatpakDeployed>> deployedApps(CommandRunner& runner, const std::string& flatpak, bool user) {
    const auto listed =
        runner(flatpak, {"list", installationOption(user), "--app", "--columns=application,active"}, kListingSeconds);
    if (!listed.succeeded()) return std::nullopt;
    return parseFlatpakDeployed(listed.out);
}

}  // namespace

bool isDebianPackageName(std::string_view name) {
    if (name.size() < 2 || !(isLower(name.front()) || isDigit(name.front()))) return false;
    return std::all_of(name.begin() + 1, name.end(), [](char c) {
        return isLower(c) || isDigit(c) || c == '+' || c == '.' || c == '-';
    });
}

bool isFlatpakID(std::string_view id) {
    if (id.empty() || id.size() > 255 || id.front() == '.' || id.back() == '.' || id.find("..") != id.npos) {
        return false;
    }
    const auto elements = splitNonEmpty(id, '.');
    return elements.size() >= 2 && std::all_of(elements.begin(), elements.end(), [](std::string_view element) {
               return (isLetter(element.front()) || element.front() == '_') &&
                      std::all_of(element.begin(), element.end(),
                                  [](char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '-'; });
           });
}

std::vector<AppUpdate> brewCaskUpdates(std::string_view json, const std::string& brew) {
    std::vector<AppUpdate> updates;
    auto document = nlohmann::json::parse(json, nullptr, false);
    if (!document.is_object()) return updates;
    auto casks = document.find("casks");
    if (casks == document.end() || !casks->is_array()) return updates;
    for (const auto& cask : *casks) {
        if (!cask.is_object()) continue;
        auto name = cask.find("name");
        if (name == cask.end() || !name->is_string()) continue;
        const std::string token = name->get<std::string>();
        if (token.empty() || token.front() == '-') continue;
        std::string current = kDash;
        if (auto installed = cask.find("installed_versions"); installed != cask.end() && installed->is_array() &&
                                                               !installed->empty() &&
                                                               std::all_of(installed->begin(), installed->end(),
                                                                           [](const auto& v) { return v.is_string(); })) {
            current = installed->front().get<std::string>();
        }
        std::string latest = kDash;
        if (auto version = cask.find("current_version"); version != cask.end() && version->is_string()) {
            latest = version->get<std::string>();
        }
        updates.push_back(inPlaceUpdate("cask:" + token, token, std::move(current), std::move(latest), "Homebrew",
                                        {brew, "upgrade", "--cask", token}));
    }
    return updates;
}

std::vector<AptUpgrade> parseAptUpgradable(std::string_view output) {
    constexpr std::string_view kFrom = "[upgradable from: ";
    std::vector<AptUpgrade> upgrades;
    for (std::string_view line : lines(output)) {
        const auto slash = line.find('/');
        if (slash == std::string_view::npos) continue;
        AptUpgrade upgrade;
        upgrade.package = std::string(line.substr(0, slash));
        if (!isDebianPackageName(upgrade.package)) continue;
        const auto fields = splitNonEmpty(line.substr(slash + 1), ' ');
        if (fields.size() < 3) continue;  // suites, version, architecture
        upgrade.version = std::string(fields[1]);
        upgrade.security = isSecuritySuite(fields[0]);
        if (const auto from = line.find(kFrom); from != std::string_view::npos) {
            std::string_view installed = line.substr(from + kFrom.size());
            upgrade.from = trimmed(installed.substr(0, installed.find(']')), " \t");
        }
        upgrades.push_back(std::move(upgrade));
    }
    return upgrades;
}

bool isSecuritySuite(std::string_view suites) {
    return std::ranges::any_of(splitNonEmpty(suites, ','), [](std::string_view suite) {
        return suite.ends_with("-security") || suite.ends_with("/updates");
    });
}

std::vector<FlatpakUpgrade> parseFlatpakUpdates(std::string_view output) {
    std::vector<FlatpakUpgrade> upgrades;
    for (auto& [id, version] : idColumns(output)) upgrades.push_back({std::move(id), std::move(version)});
    return upgrades;
}

std::vector<FlatpakDeployed> parseFlatpakDeployed(std::string_view output) {
    std::vector<FlatpakDeployed> deployed;
    for (auto& [id, build] : idColumns(output)) deployed.push_back({std::move(id), std::move(build)});
    return deployed;
}

std::optional<LinuxUpdaters> debianUpdaters(CommandRunner& runner) {
    if (!locateCommand(runner, "apt").starts_with('/')) return std::nullopt;
    LinuxUpdaters tools;
    tools.pkexec = locateSystemCommand(runner, "pkexec");
    tools.aptGet = locateSystemCommand(runner, "apt-get");
    if (tools.pkexec.starts_with('/') && tools.aptGet.starts_with('/')) return tools;
    updatesLog().notice("Debian package updates are not offered: pkexec or apt-get is missing to apply them.");
    return std::nullopt;
}

std::vector<AppUpdate> debianUpdates(const std::vector<PendingUpdate>& packages,
                                     const std::vector<InstalledApp>& installed, const LinuxUpdaters& tools) {
    constexpr std::string_view kApt = "apt:";
    std::map<std::string_view, const InstalledApp*> byPackage;
    for (const auto& app : installed) {
        if (app.owner != AppOwner::dpkg || !app.package) continue;
        byPackage.emplace(packageName(*app.package), &app);
    }
    std::vector<AppUpdate> updates;
    for (const PendingUpdate& package : packages) {
        if (!package.identifier.starts_with(kApt)) continue;
        const std::string name = package.identifier.substr(kApt.size());
        auto found = byPackage.find(name);
        if (found == byPackage.end() || !isDebianPackageName(name)) continue;
        const InstalledApp& app = *found->second;
        std::string current = package.installedVersion.value_or(app.version);
        updates.push_back(inPlaceUpdate(
            "dpkg:" + name, app.name.empty() ? name : app.name, std::move(current), package.version.value_or(kDash),
            "APT",
            {tools.pkexec, tools.aptGet, "-o", "Dpkg::Options::=--force-confdef", "-o",
             "Dpkg::Options::=--force-confold", "install", "--only-upgrade", "--no-remove", "-y", name}));
        byPackage.erase(found);  // one update per package
    }
    return updates;
}

std::vector<AppUpdate> flatpakUpdates(const std::vector<FlatpakUpgrade>& upgrades, bool userInstallation,
                                      const std::vector<DesktopApp>& apps, const LinuxUpdaters& tools,
                                      const std::vector<FlatpakDeployed>& deployed) {
    const AppOwner owner = userInstallation ? AppOwner::flatpakUser : AppOwner::flatpakSystem;
    const std::string installation = userInstallation ? "user" : "system";
    std::vector<AppUpdate> updates;
    for (const auto& upgrade : upgrades) {
        if (!isFlatpakID(upgrade.id)) continue;
        auto app = std::find_if(apps.begin(), apps.end(), [&](const DesktopApp& candidate) {
            return candidate.owner == owner && candidate.package == upgrade.id;
        });
        std::string name = app != apps.end() && !app->entry.name.empty() ? app->entry.name : upgrade.id;
        std::string current = app != apps.end() ? app->version : kDash;
        updates.push_back(inPlaceUpdate("flatpak:" + installation + ":" + upgrade.id, std::move(name),
                                        std::move(current), upgrade.version.empty() ? kDash : upgrade.version,
                                        "Flatpak", {tools.flatpak, "update", "-y", "--" + installation, upgrade.id}));
        if (auto build = std::ranges::find(deployed, upgrade.id, &FlatpakDeployed::id); build != deployed.end())
            updates.back().installedBuild = build->build;
    }
    return updates;
}

std::string flatpakInstallationFolder(bool userInstallation) {
    return userInstallation ? flatpakUserFolder() : flatpakSystemFolder(SystemRoot::root());
}

std::optional<std::vector<AppUpdate>> followedFlatpakUpdates(
    CommandRunner& runner, bool userInstallation, const std::vector<AppUpdate>& listed,
    const std::function<std::vector<DesktopApp>()>& desktopApps) {
    LinuxUpdaters tools;
    tools.flatpak = locateCommand(runner, "flatpak");
    if (!tools.flatpak.starts_with('/') || !flatpakInstallationExists(flatpakInstallationFolder(userInstallation)))
        return std::vector<AppUpdate>{};
    const auto deployed = deployedApps(runner, tools.flatpak, userInstallation);
    if (!deployed) return std::nullopt;
    const auto cached = runner(tools.flatpak,
                               {"remote-ls", installationOption(userInstallation), "--updates", "--app", "--cached",
                                "--columns=application,version"},
                               kListingSeconds);
    if (cached.succeeded()) {
        const std::vector<DesktopApp> apps = desktopApps ? desktopApps() : std::vector<DesktopApp>{};
        return flatpakUpdates(parseFlatpakUpdates(cached.out), userInstallation, apps, tools, *deployed);
    }
    // No cache to read: an update stays while its app is installed at the
    // build it was offered over (any build, where that was not told).
    const std::string prefix = std::string("flatpak:") + (userInstallation ? "user:" : "system:");
    std::vector<AppUpdate> still;
    for (const AppUpdate& update : listed) {
        if (!update.id.starts_with(prefix)) continue;
        const auto now = std::ranges::find(*deployed, update.id.substr(prefix.size()), &FlatpakDeployed::id);
        if (now == deployed->end()) continue;
        if (update.installedBuild.empty() || now->build == update.installedBuild) still.push_back(update);
    }
    return still;
}

PackageManagerScan packageManagerUpdates(CommandRunner& runner,
                                         const std::function<std::vector<DesktopApp>()>& desktopApps) {
    PackageManagerScan scan;
    auto append = [&](std::vector<AppUpdate> updates) {
        scan.updates.insert(scan.updates.end(), std::make_move_iterator(updates.begin()),
                            std::make_move_iterator(updates.end()));
    };

    if (const std::string brew = locateCommand(runner, "brew"); brew.starts_with('/')) {
        append(brewCaskUpdates(runner(brew, {"outdated", "--cask", "--json=v2"}, kListingSeconds).out, brew));
    }

    LinuxUpdaters tools;
    tools.flatpak = locateCommand(runner, "flatpak");
    if (!tools.flatpak.starts_with('/')) return scan;
    const std::vector<DesktopApp> apps = desktopApps ? desktopApps() : std::vector<DesktopApp>{};
    for (bool user : {true, false}) {
        // Asking flatpak of an installation that is not there makes it.
        if (!flatpakInstallationExists(flatpakInstallationFolder(user))) continue;
        const auto deployed = deployedApps(runner, tools.flatpak, user);
        auto listed = runner(tools.flatpak,
                             {"remote-ls", installationOption(user), "--updates", "--app", "--columns=application,version"},
                             kListingSeconds);
        append(flatpakUpdates(parseFlatpakUpdates(listed.out), user, apps, tools,
                              deployed.value_or(std::vector<FlatpakDeployed>{})));
    }
    return scan;
}

}  // namespace vantry::AppUpdateFeeds
