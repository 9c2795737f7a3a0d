#include "apps/LaunchItems.h"

#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/PathResolution.h"
#include "platform/PropertyList.h"
#include "platform/SystemRoot.h"
#include "platform/SystemdUnitFiles.h"
#include "processes/CommandPresence.h"

#include <algorithm>
#include <sstream>

namespace vantry::AppsScanner {

namespace {

constexpr std::string_view kPlistSuffix = ".plist";

StartupItem readLaunchPlist(const std::string& path, const std::string& name, StartupItem::Kind kind,
                            const std::set<std::string>& disabled) {
    StartupItem item;
    item.id = path;
    item.path = path;
    item.kind = kind;
    item.label = name.substr(0, name.size() - kPlistSuffix.size());
    if (auto plist = readPropertyListFile(path); plist && plist->isDictionary()) {
        if (const auto* label = plist->find("Label"); label && label->isString()) item.label = *label->asString();
        const auto* program = plist->find("Program");
        if (program && program->isString() && !program->asString()->empty()) {
            item.program = *program->asString();
        } else if (const auto* arguments = plist->find("ProgramArguments"); arguments && arguments->isArray()) {
            const auto& list = *arguments->asArray();
            bool allText = !list.empty() && std::all_of(list.begin(), list.end(),
                                                        [](const PropertyValue& value) { return value.isString(); });
            if (allText) item.program = *list.front().asString();
        }
    }
    item.enabled = !disabled.contains(item.label);
    return item;
}

// Asks systemctl about each unit; an empty answer leaves the unit enabled.
void readUnitStates(std::vector<StartupItem>& units, bool user, CommandRunner& runner, std::string& systemctl) {
    if (units.empty()) return;
    if (systemctl.empty()) systemctl = locateCommand(runner, "systemctl");
    if (!systemctl.starts_with('/')) return;
    for (auto& unit : units) {
        std::vector<std::string> arguments;
        if (user) arguments.push_back("--user");
        arguments.insert(arguments.end(), {"is-enabled", "--", unit.label});
        const std::string out = runner(systemctl, arguments, 120.0).out;
        std::string state = trimmed(out.substr(0, out.find('\n')));
        if (!state.empty()) unit.enabled = SystemdUnitFiles::startsInState(state);
    }
}

}  // namespace

std::set<std::string> parseDisabledLabels(const std::string& output) {
    std::set<std::string> labels;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::string_view text = trimmedView(line, " \t");
        auto arrow = text.find("=>");
        if (arrow == std::string_view::npos) continue;
        std::string_view label = trimmedView(text.substr(0, arrow), " \t\"");
        std::string_view state = trimmedView(text.substr(arrow + 2), " \t");
        if (state == "true" || state == "disabled") labels.emplace(label);
    }
    return labels;
}

std::set<std::string> disabledLaunchdLabels(CommandRunner& runner, uid_t uid) {
    std::set<std::string> labels;
    for (const std::string& domain : {"gui/" + std::to_string(uid), std::string("system")}) {
        labels.merge(parseDisabledLabels(runner("/bin/launchctl", {"print-disabled", domain}, 120.0).out));
    }
    return labels;
}

std::vector<StartupItem> listLaunchItems(CommandRunner& runner, const AppPlaceRoots& roots) {
    const std::set<std::string> disabled = disabledLaunchdLabels(runner, ::getuid());
    const std::pair<std::string, StartupItem::Kind> folders[] = {
        {roots.home + "/Library/LaunchAgents", StartupItem::Kind::userAgent},
        {SystemRoot::resolve("/Library/LaunchAgents"), StartupItem::Kind::globalAgent},
        {SystemRoot::resolve("/Library/LaunchDaemons"), StartupItem::Kind::daemon},
    };
    std::vector<StartupItem> items;
    for (const auto& [folder, kind] : folders) {
        for (const auto& name : listFolderNames(folder)) {
            if (name.size() < kPlistSuffix.size() || !name.ends_with(kPlistSuffix)) continue;
            items.push_back(readLaunchPlist(folder + "/" + name, name, kind, disabled));
        }
    }

    std::string systemctl;
    for (const auto& [unitFolders, kind, user] : {std::tuple{&roots.userUnits, StartupItem::Kind::userAgent, true},
                                                  std::tuple{&roots.systemUnits, StartupItem::Kind::daemon, false}}) {
        for (const auto& folder : *unitFolders) {
            auto units = SystemdUnitFiles::list(folder, kind);
            readUnitStates(units, user, runner, systemctl);
            items.insert(items.end(), units.begin(), units.end());
        }
    }

    std::stable_sort(items.begin(), items.end(), [](const StartupItem& a, const StartupItem& b) {
        return lowercased(a.label) < lowercased(b.label);
    });
    return items;
}

}  // namespace vantry::AppsScanner
