#include "tweaks/SystemTweakLedger.h"

#include <algorithm>

namespace vantry {

namespace {
Date wholeSeconds(Date date) { return std::chrono::time_point_cast<std::chrono::seconds>(date); }
}  // namespace

SystemTweakLedger::SystemTweakLedger(std::shared_ptr<PreferenceDomainWriting> prefs,
                                     std::shared_ptr<SystemLedgerStoring> store, std::function<Date()> now)
    : prefs_(std::move(prefs)), store_(std::move(store)), now_(std::move(now)), log_("system-tweaks") {}

std::vector<PreferenceLedgerEntry>& SystemTweakLedger::loadedLocked() {
    if (!loaded_) loaded_ = store_->load();
    return *loaded_;
}

std::vector<PreferenceLedgerEntry> SystemTweakLedger::entries() {
    std::lock_guard lock(state_);
    return loadedLocked();
}

bool SystemTweakLedger::isLoaded() const {
    std::lock_guard lock(state_);
    return loaded_.has_value();
}

bool SystemTweakLedger::adopt(std::vector<PreferenceLedgerEntry> loaded) {
    std::lock_guard lock(state_);
    if (loaded_) return false;
    loaded_ = std::move(loaded);
    return true;
}

void SystemTweakLedger::saveLocked() {
    std::vector<PreferenceLedgerEntry> copy;
    {
        std::lock_guard lock(state_);
        copy = loadedLocked();
    }
    store_->save(copy);
}

TweakOutcome SystemTweakLedger::apply(const std::vector<PreferenceChange>& changes, const std::string& domain) {
    std::lock_guard operation(operation_);
    // The previous values, read before anything is written.
    std::vector<PreferenceLedgerEntry> recorded;
    for (const auto& change : changes) {
        const bool known = [&] {
            std::lock_guard lock(state_);
            auto& ledger = loadedLocked();
            return std::ranges::any_of(ledger, [&](const auto& entry) { return entry.sameKey(domain, change.key); }) ||
                   std::ranges::any_of(recorded, [&](const auto& entry) { return entry.sameKey(domain, change.key); });
        }();
        if (known) continue;
        auto previous = prefs_->copyValueForLedger(change.key, domain);
        if (!previous) {
            if (previous.error() == PreferenceDomainWriting::ReadRefusal::unreadable) {
                log_.error("{} {} could not be read — left unchanged", pub(domain), pub(change.key));
                return TweakOutcome::refusedUnreadable;
            }
            log_.error("{} {} holds a value the ledger cannot hold — left unchanged", pub(domain), pub(change.key));
            return TweakOutcome::refusedUnrecordable;
        }
        recorded.push_back({domain, change.key, *previous, std::nullopt, wholeSeconds(now_())});
    }
    if (!recorded.empty()) {
        {
            std::lock_guard lock(state_);
            auto& ledger = loadedLocked();
            ledger.insert(ledger.end(), recorded.begin(), recorded.end());
        }
        // On disk before the first write, so a crash never loses the old value.
        saveLocked();
    }

    for (const auto& change : changes) {
        prefs_->setValue(change.key, change.value, domain);
        std::lock_guard lock(state_);
        auto& ledger = loadedLocked();
        auto found = std::ranges::find_if(ledger, [&](const auto& entry) { return entry.sameKey(domain, change.key); });
        if (found == ledger.end()) continue;
        found->appliedValue = change.value;
        found->changedAt = wholeSeconds(now_());
        found->putBackAt.reset();
    }
    auto synchronized = prefs_->synchronize(domain);
    if (!synchronized) {
        log_.error("{} did not synchronize after {} change(s)", pub(domain), pub(static_cast<long>(changes.size())));
        // A key still holding what it held before was not changed, so its
        // new entry goes: there is nothing to put back.
        std::vector<std::string> unchanged;
        for (const auto& entry : recorded) {
            auto now = prefs_->copyValueForLedger(entry.key, domain);
            if (now && *now == entry.previousValue) unchanged.push_back(entry.key);
        }
        std::lock_guard lock(state_);
        std::erase_if(loadedLocked(), [&](const auto& held) {
            return std::ranges::any_of(unchanged, [&](const auto& key) { return held.sameKey(domain, key); });
        });
    }
    saveLocked();
    if (synchronized) return TweakOutcome::applied;
    switch (synchronized.error().kind) {
        case PreferenceStoreError::Kind::locked: return TweakOutcome::locked;
        case PreferenceStoreError::Kind::unchanged: return TweakOutcome::unchanged;
        case PreferenceStoreError::Kind::synchronizeFailed: break;
    }
    return TweakOutcome::notWritten;
}

SystemTweakLedger::PutBack SystemTweakLedger::readPutBack(const std::string& domain, const std::string& key) {
    std::lock_guard operation(operation_);
    const bool known = [&] {
        std::lock_guard lock(state_);
        auto& ledger = loadedLocked();
        return std::ranges::any_of(ledger, [&](const auto& entry) { return entry.sameKey(domain, key); });
    }();
    if (!known) return {};
    const auto now = prefs_->copyValueForLedger(key, domain);
    if (!now) return {};
    bool changed = false;
    bool putBack = false;
    {
        std::lock_guard lock(state_);
        for (auto& entry : loadedLocked()) {
            if (!entry.sameKey(domain, key)) continue;
            putBack = *now != entry.appliedValue;
            if (putBack == entry.putBackAt.has_value()) continue;
            entry.putBackAt = putBack ? std::optional(wholeSeconds(now_())) : std::nullopt;
            changed = true;
        }
    }
    if (!changed) return {putBack, false};
    saveLocked();
    log_.notice("{} {} {}", pub(domain), pub(key),
                pub(std::string(putBack ? "was put back by the desktop" : "holds Vantry's value again")));
    return {putBack, true};
}

bool SystemTweakLedger::revertLocked(const PreferenceLedgerEntry& entry) {
    prefs_->setValue(entry.key, entry.previousValue, entry.domain);
    if (!prefs_->synchronize(entry.domain)) {
        log_.error("revert of {} {} did not synchronize — keeping the ledger entry so it can be retried",
                   pub(entry.domain), pub(entry.key));
        return false;
    }
    {
        std::lock_guard lock(state_);
        std::erase_if(loadedLocked(), [&](const auto& held) { return held.sameKey(entry.domain, entry.key); });
    }
    saveLocked();
    log_.notice("reverted {} {} to {}", pub(entry.domain), pub(entry.key),
                pub(std::string(entry.previousValue ? "its previous value" : "absent")));
    return true;
}

bool SystemTweakLedger::revert(const PreferenceLedgerEntry& entry) {
    std::lock_guard operation(operation_);
    return revertLocked(entry);
}

RestoreCounts SystemTweakLedger::restoreAll() {
    std::lock_guard operation(operation_);
    const auto snapshot = entries();
    RestoreCounts counts;
    for (auto entry = snapshot.rbegin(); entry != snapshot.rend(); ++entry) {
        if (revertLocked(*entry)) {
            ++counts.restored;
        } else {
            ++counts.failed;
        }
    }
    return counts;
}

}  // namespace vantry
