#include "clean/LargeOldFileDetector.h"

#include "base/PathText.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanHomePlaces.h"
#include "files/DirectorySizer.h"
#include "platform/FileIdentity.h"
#include "files/FileUse.h"
#include "files/QuietTreeWalk.h"
#include "files/ScanBeacon.h"
#include "files/ScanScope.h"
#include "removal/CleanFileAttributes.h"
#include "removal/CleanPathPolicy.h"

#include <algorithm>
#include <memory>

namespace vantry {

namespace {

constexpr int kDeepestOldFileListing = 4;

}  // namespace

LargeOldFileDetector::LargeOldFileDetector(CleanTarget target, LargeOldFileRule rule, LastOpenedLookup lastOpened)
    : CleanTargetDetector(target), rule_(rule), lastOpened_(std::move(lastOpened)) {
    if (!lastOpened_) lastOpened_ = recordedLastOpened;
}

LastOpened LargeOldFileDetector::folderLastOpened(const std::string& folder) {
    FileUse::DeviceMemo devices;
    std::optional<Date> latest;
    bool measured = false;
    QuietTreeWalk::walk(folder, [&](const std::string& path, const FileStatus& status) {
        if (!status.isRegular()) return true;
        auto use = FileUse::fromTimes(status.accessed, status.modified, devices.accessTimesRecorded(status.device, path));
        if (!use) return true;
        measured = true;
        if (auto opened = use->lastOpened.date(); opened && (!latest || *opened > *latest)) latest = opened;
        return true;
    });
    if (latest) return LastOpened::at(*latest);
    return measured ? LastOpened::never() : LastOpened::unmeasured();
}

std::map<std::string, LastOpened> LargeOldFileDetector::recordedLastOpened(const std::vector<std::string>& paths) {
    std::map<std::string, LastOpened> answer;
    std::vector<std::string> files;
    for (const auto& path : paths) {
        auto status = FileStatus::read(path);
        if (status && status->isDirectory()) {
            answer.emplace(path, folderLastOpened(path));
        } else {
            files.push_back(path);
        }
    }
    for (auto& [path, use] : FileUse::usage(files, [] { return false; })) answer.emplace(path, use.lastOpened);
    return answer;
}

std::expected<void, CleanDetectorError> LargeOldFileDetector::walk(const std::string& path, int depth,
                                                                  std::vector<Entry>& entries,
                                                                  std::stop_token stop) const {
    auto names = CleanDetectorSupport::walkedNames(path, depth, kDeepestOldFileListing);
    if (!names) return std::unexpected(names.error());
    for (const auto& name : *names) {
        if (stop.stop_requested()) return std::unexpected(CleanDetectorError::cancelled());
        if (name.starts_with('.')) continue;
        const std::string child = path + "/" + name;
        auto status = FileStatus::read(child);
        if (!status || status->type == FileStatus::Type::symlink) continue;
        std::optional<Date> modified = status->modified;
        if (status->isDirectory()) {
            if (pathExtension(name).empty()) {
                auto walked = walk(child, depth + 1, entries, stop);
                if (!walked) return walked;
                continue;
            }
            auto reach = DirectorySizer::reach(child, ScanScope::current(), ScanBeacon::currentHand(), nullptr, stop);
            const std::int64_t bytes = reach ? reach->bytes : 0;
            if (bytes > rule_.minimumBytes) entries.push_back({child, name, bytes, modified});
        } else if (status->isRegular()) {
            const std::int64_t bytes = status->allocatedBytes.value_or(0);
            if (bytes > rule_.minimumBytes) entries.push_back({child, name, bytes, modified});
        }
    }
    return {};
}

CleanDetection LargeOldFileDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const CleanHomePlaces places(context);
    std::vector<std::string> roots;
    for (Place place : {Place::downloads, Place::desktop, Place::documents}) {
        for (auto& root : places.paths(place)) {
            if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(std::move(root));
        }
    }
    std::vector<Entry> entries;
    for (const auto& root : roots) {
        if (!isExistingDirectory(root)) continue;
        auto walked = walk(root, 1, entries, stop);
        if (!walked) return std::unexpected(walked.error());
    }
    if (entries.empty()) return std::vector<CleanFinding>{};

    std::vector<std::string> paths;
    for (const auto& entry : entries) paths.push_back(entry.path);
    const auto readings = lastOpened_(paths);
    CleanDetectorSupport::log().debug("big untouched files: {} of {} big entries carry an index reading",
                                      readings.size(), entries.size());

    std::vector<CleanFinding> findings;
    for (const auto& entry : entries) {
        if (stop.stop_requested()) return cancelled();
        if (!entry.modified) continue;
        auto found = readings.find(entry.path);
        const LastOpened reading = found == readings.end() ? LastOpened::unmeasured() : found->second;
        const auto sinceModified = static_cast<int>(context.daysSince(*entry.modified));
        std::optional<int> sinceOpened;
        if (auto opened = reading.date()) sinceOpened = static_cast<int>(context.daysSince(*opened));
        const int age = LargeOldFileRule::ageDays(sinceOpened, sinceModified);
        if (!rule_.matches(entry.bytes, age)) continue;
        if (!CleanPathPolicy::evaluate(entry.path).allowed) {
            CleanDetectorSupport::log().notice("policy-refused path dropped from {}", rawValue(target_));
            continue;
        }
        auto identity = FileIdentity::read(entry.path);
        if (!identity) continue;
        findings.push_back({target_, entry.path, entry.name, entry.bytes, CleanEvidence::staleFor(age), identity});
    }
    return findings;
}

}  // namespace vantry
