#include "apps/LaunchItems.h"

#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/PathResolution.h"
#include "platform/PropertyList.h"
#include "platform/SystemRoot.h"
#include "platform/SystemdUnitFiles.h"
#include "processes/CommandPresence.h"

#include <algorithm>

namespace vantry::AppsScanner {

namespace {

constexpr std::string_view kPlistSuffix = ".plist";

StartupItem readLaunchPlist(const std::string& path, const std::string& name, StartupItem::Kind kind) {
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
    // No launchd here keeps a list of disabled jobs.
    item.enabled = true;
    return item;
}

// Asks systemctl about each unit; where it gives no answer (no manager on
// the bus), the unit's own folder says whether it is enabled.
void readUnitStates(std::vector<StartupItem>& units, bool user, CommandRunner& runner, std::string& systemctl) {
    if (units.empty()) return;
    if (systemctl.empty()) systemctl = locateCommand(runner, "systemctl");
    auto byItsFiles = [](StartupItem& unit) {
        unit.state = SystemdUnitFiles::stateByItsFiles(unit.path);
        unit.enabled = SystemdUnitFiles::startsInState(unit.state);
    };
    if (!systemctl.starts_with('/')) {
        for (auto& unit : units) byItsFiles(unit);
        return;
    }
    for (auto& unit : units) {
        std::vector<std::string> arguments;
        if (user) arguments.push_back("--user");
        arguments.insert(arguments.end(), {"is-enabled", "--", unit.label});
        const std::string out = runner(systemctl, arguments, 120.0).out;
        std::string state = trimmed(out.substr(0, out.find('\n')));
        if (state.empty()) {
            byItsFiles(unit);
            continue;
        }
        unit.state = state;
        unit.enabled = SystemdUnitFiles::startsInState(state);
    }
}

}  // namespace

std::vector<StartupItem> listLaunchItems(CommandRunner& runner, const AppPlaceRoots& roots) {
    const std::pair<std::string, StartupItem::Kind> folders[] = {
        {roots.home + "/Library/LaunchAgents", StartupItem::Kind::userAgent},
        {SystemRoot::resolve("/Library/LaunchAgents"), StartupItem::Kind::globalAgent},
        {SystemRoot::resolve("/Library/LaunchDaemons"), StartupItem::Kind::daemon},
    };
    std::vector<StartupItem> items;
    for (const auto& [folder, kind] : folders) {
        for (const auto& name : listFolderNames(folder)) {
            if (name.size() < kPlistSuffix.size() || !name.ends_with(kPlistSuffix)) continue;
            items.push_back(readLaunchPlist(folder + "/" + name, name, kind));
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
