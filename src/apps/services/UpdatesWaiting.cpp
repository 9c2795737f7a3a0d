#include "apps/services/UpdatesWaiting.h"

namespace vantry {

UpdatesWaiting::UpdatesWaiting(bool waitsForAppCheck, QObject* parent)
    : QObject(parent), appsAnswered_(!waitsForAppCheck) {}

const std::vector<PendingUpdate>& UpdatesWaiting::systemUpdates() const {
    static const std::vector<PendingUpdate> none;
    return system_ ? *system_ : none;
}

void UpdatesWaiting::setSystem(std::optional<std::vector<PendingUpdate>> updates, std::optional<Date> checkedAt,
                               Date at, std::optional<Outcome> packagesUnread,
                               std::vector<std::string> unfetchedSources) {
    systemAsked_ = true;
    if (updates) {
        system_ = std::move(updates);
        checkedAt_ = checkedAt;
        packagesUnread_ = std::move(packagesUnread);
        unfetchedSources_ = std::move(unfetchedSources);
    }
    readAt_ = at;
    outdated_ = false;
    republish();
    emit systemChanged();
}

void UpdatesWaiting::setSystemUpdates(std::vector<PendingUpdate> updates) {
    systemAsked_ = true;
    system_ = std::move(updates);
    packagesUnread_.reset();
    unfetchedSources_.clear();
    outdated_ = false;
    republish();
    emit systemChanged();
}

void UpdatesWaiting::setOutdated() {
    if (outdated_) return;
    outdated_ = true;
    republish();
    emit systemChanged();
}

void UpdatesWaiting::setReadAt(std::optional<Date> at) {
    readAt_ = at;
    if (at) systemAsked_ = true;
    republish();
}

void UpdatesWaiting::setApps(std::vector<AppUpdate> apps) {
    apps_ = std::move(apps);
    appsAnswered_ = true;
    republish();
}

void UpdatesWaiting::republish() {
    if (!systemAsked_ || !appsAnswered_) {
        // Either reader may answer first; a count of one half would be
        // said as the whole.
        reading_.restart();
        return;
    }
    WaitingUpdates waiting =
        WaitingUpdates::make(system_.value_or(std::vector<PendingUpdate>{}), apps_, checkedAt_, readAt_);
    waiting.packagesUnread = packagesUnread_;
    waiting.unfetchedSources = unfetchedSources_;
    waiting.outdated = outdated_;
    if (!system_ && waiting.all.empty()) {
        reading_.publish(std::move(waiting), Outcome::unread("the package system's updates"));
        return;
    }
    const bool none = waiting.all.empty();
    reading_.publish(std::move(waiting), none ? Outcome::nothing() : Outcome::succeeded());
}

}  // namespace vantry
