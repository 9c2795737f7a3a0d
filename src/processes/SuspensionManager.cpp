#include "processes/SuspensionManager.h"

#include "base/SystemErrorText.h"

#include "base/Text.h"
#include "platform/CommandRunner.h"
#include "platform/OwnFolders.h"

#include <nlohmann/json.hpp>

#include <signal.h>

#include <cerrno>
#include <system_error>

namespace vantry {

namespace {

std::optional<pid_t> parsePid(std::string_view name) {
    // One leading sign, plus or minus; a sign alone is not a number.
    const auto value = wholeNumber<std::int32_t>(name, 10, PlusSign::allowed);
    if (!value) return std::nullopt;
    return static_cast<pid_t>(*value);
}

bool refusedOutright(pid_t pid) { return pid < 2 || isOwnPid(pid); }

// Ended for sure: the pid is free, or it now names another process. A read
// that fails for another reason (no descriptors left, the same failure that
// emptied the scan) proves nothing, so the entry stays. Signal 0 only asks
// whether the pid exists; nothing is delivered.
bool recordedProcessEnded(pid_t pid, std::uint64_t startTime) {
    if (pid < 2) return true;
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    auto now = readProcessStartTime(pid);
    return now && *now != startTime;
}

}  // namespace

SuspensionManager::SuspensionManager() : SuspensionManager(defaultStorePath()) {}

SuspensionManager::SuspensionManager(std::string storePath)
    : storePath_(std::move(storePath)), file_(storePath_, log_) {
    stored_ = loadStored();
}

std::string SuspensionManager::defaultStorePath() {
    return xdgDataHome() + "/Vantry/suspended-processes.json";
}

std::string SuspensionManager::encode(const Registry& registry) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [pid, start] : registry) object[std::to_string(pid)] = start;
    return object.dump();
}

std::optional<SuspensionManager::Registry> SuspensionManager::decode(std::string_view text) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    Registry registry;
    for (const auto& [name, value] : json.items()) {
        if (!value.is_number_unsigned()) return std::nullopt;
        if (auto pid = parsePid(name)) registry[*pid] = value.get<std::uint64_t>();
    }
    return registry;
}

void SuspensionManager::persistLocked() {
    if (file_.keepsOff()) return;  // said once, when the file could not be kept aside
    auto parent = storePath_.substr(0, storePath_.rfind('/'));
    if (!parent.empty() && !makeFolders(parent)) {
        log_.error("failed to persist suspension registry: {}", systemErrorText(errno));
        return;
    }
    // What the last run left stays in the file until the reconcile has dealt
    // with it; an entry of this run replaces one for the same pid.
    Registry written = stored_;
    for (const auto& [pid, start] : paused_) written.insert_or_assign(pid, start);
    if (auto result = file_.write(encode(written)); !result) {
        log_.error("failed to persist suspension registry: {}", systemErrorText(result.error()));
    }
}

SuspensionManager::Registry SuspensionManager::loadStored() {
    auto text = file_.load();
    if (!text) return {};
    auto registry = decode(*text);
    if (!registry) {
        file_.setAside(AsideReason::damaged, "could not be decoded");
        return {};
    }
    return *registry;
}

std::expected<void, SignalRefusal> SuspensionManager::suspend(pid_t pid,
                                                              std::optional<std::uint64_t> expectedStartTime) {
    if (pid < 2) return std::unexpected(SignalRefusal::invalidPid);
    if (isOwnPid(pid)) return std::unexpected(SignalRefusal::ownProcess);
    // The start time comes first: without it the stop could never be undone
    // safely, so the process is not stopped at all.
    ProcessToken token{pid, 0};
    if (expectedStartTime) {
        token.startTime = *expectedStartTime;
    } else if (auto current = currentProcessToken(pid)) {
        token = *current;
    } else {
        return std::unexpected(SignalRefusal::gone);
    }
    {
        std::lock_guard guard(lock_);
        if (pausingEnded_) return std::unexpected(SignalRefusal::failed);
    }
    if (auto sent = sendSignal(token, ProcessSignal::stop); !sent) return sent;
    {
        std::lock_guard guard(lock_);
        if (!pausingEnded_) {
            paused_[pid] = token.startTime;
            stored_.erase(pid);  // this run's record supersedes the last run's
            persistLocked();
            return {};
        }
    }
    // The quit's resumeAll has run meanwhile and could not know of this stop.
    (void)sendSignal(token, ProcessSignal::resume);
    return std::unexpected(SignalRefusal::failed);
}

void SuspensionManager::endPausing() {
    std::lock_guard guard(lock_);
    pausingEnded_ = true;
}

bool SuspensionManager::resume(pid_t pid, std::optional<std::uint64_t> expectedStartTime) {
    std::optional<std::uint64_t> recorded;
    {
        std::lock_guard guard(lock_);
        bool changed = false;
        for (Registry* registry : {&paused_, &stored_}) {
            if (auto entry = registry->find(pid); entry != registry->end()) {
                if (!recorded) recorded = entry->second;
                registry->erase(entry);
                changed = true;
            }
        }
        if (changed) persistLocked();
    }
    if (refusedOutright(pid)) return false;
    ProcessToken token{pid, 0};
    if (recorded) {
        token.startTime = *recorded;
    } else if (expectedStartTime) {
        token.startTime = *expectedStartTime;
    } else if (auto current = currentProcessToken(pid)) {
        token = *current;
    } else {
        return true;  // already gone
    }
    auto sent = sendSignal(token, ProcessSignal::resume);
    if (sent) return true;
    // The process we stopped has ended (its pid may name another one now).
    return sent.error() == SignalRefusal::gone || sent.error() == SignalRefusal::identityChanged;
}

void SuspensionManager::resumeAll() {
    Registry taken;
    Registry leftByLastRun;
    {
        std::lock_guard guard(lock_);
        taken.swap(paused_);
        leftByLastRun.swap(stored_);
        if (!taken.empty() || !leftByLastRun.empty()) persistLocked();
    }
    for (const auto& [pid, start] : taken) {
        if (refusedOutright(pid)) continue;
        (void)sendSignal(ProcessToken{pid, start}, ProcessSignal::resume);
    }
    // Not yet reconciled: continued by the reconcile's rule (still stopped).
    for (const auto& [pid, start] : leftByLastRun) {
        ProcessToken token{pid, start};
        if (refusedOutright(pid) || !isProcessStopped(token)) continue;
        (void)sendSignal(token, ProcessSignal::resume);
    }
}

SuspensionManager::ReconcileSummary SuspensionManager::reconcileAtLaunch() {
    Registry stored;
    {
        std::lock_guard guard(lock_);
        stored = stored_;
    }
    if (stored.empty()) return {};
    ReconcileSummary summary;
    for (const auto& [pid, start] : stored) {
        ProcessToken token{pid, start};
        if (refusedOutright(pid) || !isProcessStopped(token)) {
            ++summary.stale;
            continue;
        }
        if (sendSignal(token, ProcessSignal::resume)) {
            ++summary.resumed;
        } else {
            ++summary.stale;
        }
    }
    {
        // Only the last run's entries go; what this run paused meanwhile stays.
        std::lock_guard guard(lock_);
        for (const auto& [pid, start] : stored) {
            if (auto entry = stored_.find(pid); entry != stored_.end() && entry->second == start) stored_.erase(entry);
        }
        persistLocked();
    }
    log_.notice("launch reconcile: resumed {}, dropped {} stale/recycled", summary.resumed, summary.stale);
    return summary;
}

void SuspensionManager::pruneExited(const std::set<pid_t>& livePids) {
    std::lock_guard guard(lock_);
    auto before = paused_.size();
    std::erase_if(paused_, [&](const auto& entry) {
        if (livePids.contains(entry.first)) return false;
        return recordedProcessEnded(entry.first, entry.second);
    });
    if (paused_.size() != before) persistLocked();
}

SuspensionManager::Registry SuspensionManager::paused() const {
    std::lock_guard guard(lock_);
    return paused_;
}

}  // namespace vantry
