#include "apps/AppLaunchRecord.h"

#include "apps/AppLastUse.h"
#include "base/PathText.h"
#include "platform/PathResolution.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/SystemRoot.h"
#include "processes/DesktopAppInventory.h"

#include <sys/stat.h>

namespace vantry {

namespace {

void merge(AppUsageIndex& index, AppLaunchRecord record) {
    auto found = index.find(record.bundleID);
    if (found == index.end()) {
        index.emplace(record.bundleID, std::move(record));
        return;
    }
    const Date kept = found->second.lastUsed.value_or(distantPast());
    const Date offered = record.lastUsed.value_or(distantPast());
    if (kept >= offered) return;
    found->second = std::move(record);
}

}  // namespace

std::optional<AppLaunchRecord> AppLaunchRecord::fromBundle(const std::string& bundlePath,
                                                          const AppLastUse* lastUse) {
    struct stat status {};
    if (::stat(bundlePath.c_str(), &status) != 0) return std::nullopt;
    AppLaunchRecord record;
    record.bundlePath = bundlePath;
    if (auto info = readPropertyListFile(bundlePath + "/Contents/Info.plist"); info && info->isDictionary()) {
        if (const auto* id = info->find("CFBundleIdentifier"); id && id->isString()) record.bundleID = *id->asString();
        if (const auto* executable = info->find("CFBundleExecutable"); executable && executable->isString()) {
            const std::string program = bundlePath + "/Contents/MacOS/" + *executable->asString();
            if (lastUse) {
                record.lastUsed = lastUse->of("", program, std::nullopt).lastUsed;
            } else {
                auto dates = executableLastUse({program});
                if (auto date = dates.find(program); date != dates.end()) record.lastUsed = date->second;
            }
        }
    }
    return record;
}

std::vector<std::string> applicationFolders() {
    return {SystemRoot::resolve("/Applications"), SystemRoot::resolve("/Applications/Utilities"),
            joinPath(homeFolder(), "Applications"), SystemRoot::resolve("/System/Applications")};
}

AppUsageIndex appUsageIndex(const std::vector<std::string>& folders, const DesktopApplications* desktop,
                            const std::string& searchPath, const AppLastUse* lastUse) {
    AppUsageIndex index;
    std::optional<AppLastUse> own;
    if (!lastUse) lastUse = &own.emplace(AppLastUse::Sources::current());
    for (const auto& folder : folders) {
        for (const auto& name : listFolderNames(folder)) {
            if (!name.ends_with(".app")) continue;
            auto record = AppLaunchRecord::fromBundle(joinPath(folder, name), lastUse);
            if (!record || record->bundleID.empty()) continue;
            merge(index, std::move(*record));
        }
    }
    if (desktop) {
        for (const auto& entry : desktop->entries()) {
            if (entry.noDisplay) continue;
            AppLaunchRecord record;
            record.bundleID = entry.id.ends_with(".desktop") ? entry.id.substr(0, entry.id.size() - 8) : entry.id;
            record.bundlePath = entry.path;
            const std::string program =
                DesktopAppInventory::findProgram(DesktopApplications::execProgram(entry.exec), searchPath);
            record.lastUsed = lastUse->of(record.bundleID, program, std::nullopt).lastUsed;
            if (!record.bundleID.empty()) merge(index, std::move(record));
        }
    }
    Log("disk").debug("app usage index built: {} bundles", index.size());
    return index;
}

}  // namespace vantry
