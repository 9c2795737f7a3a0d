#include "files/FileUse.h"

#include "base/PathText.h"
#include "platform/FolderDescent.h"
#include "platform/AreaLogs.h"
#include "platform/ConcurrentPerform.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"

namespace vantry {

namespace {

std::mutex probeMutex;
FileUse::AccessTimeProbe probeOverride;

std::optional<bool> probeAccessTimes(const std::string& path) {
    {
        std::lock_guard lock(probeMutex);
        if (probeOverride) return probeOverride(path);
    }
    if (path.size() <= FolderDescent::kLongestPiece) return accessTimesRecorded(path);
    // Too long to name at once: ask about the folder holding it, named by
    // its open handle.
    auto place = FolderDescent::to(path);
    if (!place) return std::nullopt;
    return accessTimesRecorded("/proc/self/fd/" + std::to_string(place->folder()));
}

}  // namespace

void FileUse::setAccessTimeProbeForTesting(AccessTimeProbe probe) {
    std::lock_guard lock(probeMutex);
    probeOverride = std::move(probe);
}

std::optional<bool> FileUse::DeviceMemo::accessTimesRecorded(std::uint64_t device, const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        auto found = devices_.find(device);
        if (found != devices_.end()) return found->second;
    }
    auto recorded = probeAccessTimes(path);
    std::lock_guard lock(mutex_);
    devices_.emplace(device, recorded);
    return recorded;
}

std::optional<FileUse> FileUse::fromTimes(Date accessed, Date modified, std::optional<bool> accessTimesRecorded) {
    if (!accessTimesRecorded.value_or(false)) return std::nullopt;
    FileUse use;
    use.lastOpened = accessed > modified ? LastOpened::at(accessed) : LastOpened::never();
    return use;
}

FileUse::Answer FileUse::measureBatch(std::span<const std::string> batch) {
    Answer answer;
    DeviceMemo devices;
    for (const auto& path : batch) {
        auto status = statusAt(path);
        if (!status) continue;
        // A link's own file system answers for the link; ask its folder.
        const std::string& probePath =
            status->type == FileStatus::Type::symlink ? deletingLastPathComponent(path) : path;
        auto use = fromTimes(status->accessed, status->modified,
                             devices.accessTimesRecorded(status->device, probePath));
        if (use) answer.insert_or_assign(path, *use);
    }
    return answer;
}

FileUse::Answer FileUse::usage(const std::vector<std::string>& paths, const std::function<bool()>& isCancelled) {
    Answer shared;
    if (paths.empty()) return shared;
    std::mutex sharedMutex;
    const std::size_t batches = (paths.size() + batchSize - 1) / batchSize;
    concurrentPerform(batches, [&](std::size_t batch) {
        if (isCancelled && isCancelled()) return;
        const std::size_t first = batch * batchSize;
        const std::size_t count = std::min(batchSize, paths.size() - first);
        Answer answer = measureBatch(std::span<const std::string>(paths.data() + first, count));
        if (answer.empty()) return;
        std::lock_guard lock(sharedMutex);
        for (auto& [path, use] : answer) shared.insert_or_assign(path, use);
    });
    diskLog().debug("usage: {} of {} paths are in the index", shared.size(), paths.size());
    return shared;
}

}  // namespace vantry
