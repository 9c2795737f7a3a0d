#include "apps/InstallReceipts.h"

#include "base/PathText.h"
#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"

#include <dirent.h>

#include <fstream>
#include <sstream>

namespace vantry {

namespace {

std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* stream = ::opendir(folder.c_str());
    if (!stream) return names;
    while (dirent* entry = ::readdir(stream)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || name.starts_with('.')) continue;
        if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
        names.emplace_back(name);
    }
    ::closedir(stream);
    return names;
}

std::set<std::string> lowered(const std::vector<std::string>& names) {
    std::set<std::string> result;
    for (const auto& name : names) result.insert(lowercased(name));
    return result;
}

bool isPackageName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool valid = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
        if (!valid) return false;
    }
    return true;
}

}  // namespace

std::string_view userMessage(InstallReceiptError error) {
    switch (error) {
        case InstallReceiptError::packageToolFailed:
            return "A package tool did not answer, so the receipts of removed apps could not be read.";
    }
    return "";
}

InstallReceiptSources InstallReceiptSources::current() {
    InstallReceiptSources sources;
    sources.dpkgLogs = {SystemRoot::resolve("/var/log/dpkg.log"), SystemRoot::resolve("/var/log/dpkg.log.1")};
    const std::string home = Places::current().home();
    sources.flatpakData = {joinPath(home, ".var/app")};
    sources.snapData = {joinPath(home, "snap")};
    return sources;
}

std::vector<std::string> removedPackagesInDpkgLog(std::string_view log) {
    std::vector<std::string> removed;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        const bool cut = end == std::string_view::npos;
        if (cut) end = log.size();
        std::string_view line = log.substr(start, end - start);
        start = end + 1;
        if (cut) continue;  // the last line, still being written
        std::vector<std::string_view> fields;
        std::size_t at = 0;
        while (at < line.size() && fields.size() < 5) {
            std::size_t space = line.find(' ', at);
            if (space == std::string_view::npos) space = line.size();
            if (space > at) fields.push_back(line.substr(at, space - at));
            at = space + 1;
        }
        if (fields.size() < 5) continue;
        if (fields[2] != "remove" && fields[2] != "purge") continue;
        if (fields[0].size() != 10 || fields[0][4] != '-') continue;
        std::string_view package = fields[3].substr(0, fields[3].find(':'));
        if (isPackageName(package)) removed.emplace_back(package);
    }
    return removed;
}

std::expected<std::set<std::string>, InstallReceiptError> orphanedPackageIdentifiers(
    const PackageRegistry& registry, const InstallReceiptSources& sources) {
    if (!registry.complete()) return std::unexpected(InstallReceiptError::packageToolFailed);
    std::set<std::string> orphaned = lowered(registry.debianConfigOnly);
    const std::set<std::string> installed = lowered(registry.debianInstalled);
    for (const auto& file : sources.dpkgLogs) {
        std::ifstream stream(file, std::ios::binary);
        if (!stream) continue;
        std::ostringstream text;
        text << stream.rdbuf();
        for (auto& package : removedPackagesInDpkgLog(text.str())) {
            if (!installed.contains(package)) orphaned.insert(std::move(package));
        }
    }
    // Each package system's data folders count only where it could be
    // asked which of its apps are installed.
    const auto unlisted = [&](bool listed, const std::vector<std::string>& installedList,
                              const std::vector<std::string>& folders, const char* system) {
        if (!listed) {
            if (!folders.empty()) leftoversLog().info("{} did not answer here: its data folders are no receipts", system);
            return;
        }
        const std::set<std::string> installed = lowered(installedList);
        for (const auto& folder : folders) {
            for (const auto& name : folderNames(folder)) {
                if (!installed.contains(lowercased(name))) orphaned.insert(lowercased(name));
            }
        }
    };
    unlisted(registry.flatpaksListed, registry.flatpaks, sources.flatpakData, "flatpak");
    unlisted(registry.snapsListed, registry.snaps, sources.snapData, "snap");
    leftoversLog().info("receipts: {} configuration-only packages, {} receipts of removed software",
                        registry.debianConfigOnly.size(), orphaned.size());
    return orphaned;
}

std::expected<std::set<std::string>, InstallReceiptError> orphanedPackageIdentifiers(
    CommandRunner& runner, const InstallReceiptSources& sources) {
    return orphanedPackageIdentifiers(PackageRegistry::read(runner, sources.tools), sources);
}

}  // namespace vantry
