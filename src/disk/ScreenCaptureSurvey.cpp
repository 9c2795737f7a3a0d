#include "disk/ScreenCaptureSurvey.h"

#include "base/PathText.h"
#include "files/FileInventory.h"
#include "files/WalkStop.h"
#include "platform/ConcurrentPerform.h"
#include "platform/FileStatus.h"
#include "platform/FileTypes.h"
#include "platform/Log.h"
#include "platform/Places.h"
#include "platform/PreferenceDomain.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_set>

namespace vantry {

namespace {

bool exists(const std::string& path) { return FileStatus::read(path, true).has_value(); }

}  // namespace

std::optional<std::string> ScreenCaptureSurvey::configuredLocation() {
    auto value = PreferenceDomain::named("com.apple.screencapture")->object("location");
    if (!value) return std::nullopt;
    if (const auto* text = value->asString(); text && !text->empty()) return *text;
    return std::nullopt;
}

std::vector<std::string> ScreenCaptureSurvey::locations(const Places& places,
                                                        const std::optional<std::string>& configured) {
    std::vector<std::string> candidates;
    const auto add = [&](std::string path) {
        if (std::find(candidates.begin(), candidates.end(), path) == candidates.end()) candidates.push_back(std::move(path));
    };
    for (auto& desktop : places.paths(Place::desktop)) add(std::move(desktop));
    if (configured) {
        std::string folder = *configured;
        if (folder == "~" || folder.starts_with("~/")) folder = places.home() + folder.substr(1);
        add(std::move(folder));
    }
    for (const auto& pictures : places.paths(Place::pictures)) {
        add(pictures);
        add(joinPath(pictures, "Screenshots"));
    }
    for (const auto& videos : places.paths(Place::movies)) {
        add(videos);
        add(joinPath(videos, "Screencasts"));
    }

    std::erase_if(candidates, [](const std::string& path) { return !exists(path); });
    return candidates;
}

std::vector<std::string> ScreenCaptureSurvey::locations(const Places& places) {
    return locations(places, configuredLocation());
}

ScreenCaptureSurvey ScreenCaptureSurvey::run(const std::vector<std::string>& roots,
                                             const std::function<void(int)>& onProgress, const FileTypes& types,
                                             const WalkStop& cancelled) {
    ScreenCaptureSurvey survey;
    survey.roots = roots;
    std::mutex foundMutex;
    int found = 0;
    // Capture folders nest (Pictures holds Pictures/Screenshots): a capture
    // met again under a later root is listed once.
    std::unordered_set<std::string> listed;
    const StopPredicate stop = [&cancelled] { return cancelled.stopped(); };
    for (const auto& root : roots) {
        if (cancelled.stopped()) break;
        auto walk = FileInventory::files(root, DiskCategoryID::screenshots, 256, stop);
        std::mutex recordsMutex;
        std::map<std::size_t, ScreenCapture> records;
        concurrentPerform(walk.items.size(), [&](std::size_t index) {
            // `listed` only changes between roots, so it is read here unguarded.
            if (cancelled.stopped() || listed.contains(walk.items.path(index))) return;
            auto capture = ScreenCapture::make(walk.items[index].candidate, types);
            if (!capture) return;
            {
                std::lock_guard lock(recordsMutex);
                records.emplace(index, std::move(*capture));
            }
            int count = 0;
            {
                std::lock_guard lock(foundMutex);
                count = ++found;
            }
            if (onProgress) onProgress(count);
        });
        std::lock_guard lock(recordsMutex);
        for (auto& [index, capture] : records) {
            listed.insert(capture.candidate.path);
            survey.captures.push_back(std::move(capture));
        }
    }
    std::stable_sort(survey.captures.begin(), survey.captures.end(), [](const ScreenCapture& a, const ScreenCapture& b) {
        return a.candidate.created.value_or(distantPast()) > b.candidate.created.value_or(distantPast());
    });
    Log("disk").info("screenshots: {} captures across {} locations", survey.captures.size(), roots.size());
    return survey;
}

std::string ScreenCaptureSurvey::title(const std::vector<ScreenCapture>& captures) {
    bool anyMovie = std::any_of(captures.begin(), captures.end(), [](const ScreenCapture& capture) { return capture.isMovie; });
    return anyMovie ? "Screenshots & recordings" : "Screenshots";
}

}  // namespace vantry
