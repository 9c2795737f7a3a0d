// The reader's answers about departed apps, as the defaults keep them.
#include "apps/services/LeftoversAnswerBook.h"
#include "apps/services/AppsServiceLogs.h"
#include "apps/services/AppsState.h"
#include "model/StoredValues.h"
#include "platform/Log.h"

#include <filesystem>

namespace vantry {

using AppsServiceLogs::watchLog;

LeftoversAnswerBook::LeftoversAnswerBook(AppsServiceParts& parts) : parts_(parts) {}

void LeftoversAnswerBook::keepOwner(const std::string& key, std::string owner, std::optional<std::string> package) {
    // Replaces any earlier pair for the key. It is held in memory only, since persist writes just
    // the answers, so it has to be set before an answer is recorded for identify to copy it in.
    departedOwners_[key] = {std::move(owner), std::move(package)};
}

std::set<std::string> LeftoversAnswerBook::spoken() const {
    return answers_.settled();
}

void LeftoversAnswerBook::setSpoken(std::set<std::string> kept) {
    // Makes the settled keys follow the given set. With A and B settled and B and C given, A is
    // forgotten, C is recorded as answered, and B is left alone if its answer is final.
    std::set<std::string> gone;
    for (const auto& key : answers_.settled())
        if (!kept.contains(key)) gone.insert(key);
    bool changed = answers_.forget(gone);
    const Date now = std::chrono::system_clock::now();
    for (const auto& key : kept) {
        if (const LeftoversAnswer* held = answers_.find(key); held && held->isFinal()) continue;
        // The call stands left of the || so that it runs for every key; the other way round, the
        // first change would skip the rest.
        changed = answers_.record({.key = key, .kind = LeftoversAnswerKind::answered, .when = now}) || changed;
    }
    if (changed) persist();
}

void LeftoversAnswerBook::record(const std::set<std::string>& keys, LeftoversAnswerKind kind,
                                const std::vector<AppLedgerRecord>& records) {
    const Date now = std::chrono::system_clock::now();
    bool changed = false;
    for (const auto& key : keys) {
        LeftoversAnswer answer{.key = key, .kind = kind, .when = now};
        // The records passed in are searched first; identify turns to the departed apps only if no
        // identifier was found here.
        for (const auto& record : records)
            if (record.bundlePath == key) answer.desktopID = record.identity.bundleID;
        identify(answer);
        changed = answers_.record(answer) || changed;
    }
    if (changed) persist();
}

void LeftoversAnswerBook::recordMoved(const std::map<std::string, std::vector<std::string>>& chosen,
                              const std::map<std::string, std::int64_t>& sizes) {
    // Read back: only what is no longer where it was counts as moved.
    const Date now = std::chrono::system_clock::now();
    bool changed = false;
    for (const auto& [id, paths] : chosen) {
        std::int64_t moved = 0;
        for (const auto& path : paths) {
            std::error_code error;
            // symlink_status does not follow links, so a link whose target is gone still counts as
            // being in its place.
            if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) continue;
            // A moved path without a known size adds nothing. With files of 300 and 200 bytes of
            // which the second is still there, the answer records 300.
            if (auto size = sizes.find(path); size != sizes.end()) moved += size->second;
        }
        LeftoversAnswer answer{.key = id, .kind = LeftoversAnswerKind::actedOn, .bytesMoved = moved, .when = now};
        identify(answer);
        changed = answers_.record(answer) || changed;
    }
    if (changed) persist();
}

void LeftoversAnswerBook::identify(LeftoversAnswer& answer) const {
    // Fills only fields that are still empty, so what the caller has set wins.
    if (!answer.desktopID) {
        for (const auto& record : parts_.apps->departed())
            if (record.bundlePath == answer.key) answer.desktopID = record.identity.bundleID;
    }
    if (auto owner = departedOwners_.find(answer.key); owner != departedOwners_.end()) {
        if (!answer.owner) answer.owner = owner->second.first;
        if (!answer.package) answer.package = owner->second.second;
    }
}

void LeftoversAnswerBook::load() {
    PreferenceDomain& store = *parts_.defaults;
    if (auto stored = storedString(store, kAnswersKey)) {
        if (auto ledger = LeftoversAnswerLedger::decoded(*stored)) {
            answers_ = std::move(*ledger);
            // Keys that were merely offered in an earlier run are remembered apart from the
            // answers.
            for (const auto& [key, answer] : answers_.all())
                if (answer.kind == LeftoversAnswerKind::offered) offeredEarlier_.insert(key);
            return;
        }
        // Kept aside, and nothing gone at the next publish is offered again.
        store.set(std::string(kAnswersKey) + ".unreadable", *stored);
        // answers_ stays empty here, and the next persist overwrites the stored text under its
        // usual key, so the copy set aside is what remains of it.
        unreadable_ = true;
        watchLog().error("the leftovers answers could not be read \u2014 kept aside; no departed app will be offered "
                         "again until it comes back");
        return;
    }
    // The old list of announced apps is read once, each as answered.
    if (auto announced = storedStringArray(store, kSpokenLedgerKey)) {
        answers_ = LeftoversAnswerLedger::fromAnnounced(*announced, std::chrono::system_clock::now());
        // Written before the old list is removed: if the process ends in between, the next load
        // finds the new answers first and no answer is lost.
        persist();
        store.remove(kSpokenLedgerKey);
    }
}

void LeftoversAnswerBook::persist() {
    // The whole book is encoded on each write, which is why the callers persist only after a
    // change.
    parts_.defaults->set(kAnswersKey, answers_.encoded());
}

}  // namespace vantry
