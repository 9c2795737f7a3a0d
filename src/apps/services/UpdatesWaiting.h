#pragma once

#ifndef Q_MOC_RUN
#include "apps/WaitingUpdates.h"
#endif
#include "base/services/FactReading.h"

#include <QObject>

#include <optional>
#include <vector>

namespace vantry {

// The one reading of the updates waiting: the Overview's card and tile, the
// digest's task, the sidebar's badge and the Updates page all read it, so
// each says the same count of the same updates. Two readers write it: the
// overview's pass (the package system's and the firmware's updates) and the
// app check (the apps with a newer version). Collecting until each reader it
// waits for has answered once, so no surface counts half the updates; then
// done, nothing (no updates), or could not read (the system's reading never
// answered and no app has an update). Main thread only.
class UpdatesWaiting : public QObject {
    Q_OBJECT
public:
    // `waitsForAppCheck`: the app check writes here too, and the count waits
    // for its first answer (the apps state's reading); else the system's
    // reading alone answers it.
    explicit UpdatesWaiting(bool waitsForAppCheck, QObject* parent = nullptr);

    const FactReading<WaitingUpdates>& reading() const { return reading_; }
    const WaitingUpdates& value() const { return reading_.value(); }
    // The system's half as last read, also while the count still waits for
    // the app check (which makes its Debian apps' updates from it).
    const std::vector<PendingUpdate>& systemUpdates() const;

    // The system's reading at `at`: its updates, or nothing when neither the
    // package system nor the firmware service answered (the last list stays
    // when there is one).
    // `packagesUnread`: the package system's listing failed, so `updates`
    // holds the other sources' alone.
    // `unfetchedSources`: the package sources apt has no list for.
    void setSystem(std::optional<std::vector<PendingUpdate>> updates, std::optional<Date> checkedAt, Date at,
                   std::optional<Outcome> packagesUnread = std::nullopt,
                   std::vector<std::string> unfetchedSources = {});
    // The package state changed since the system's reading: what it said
    // stays listed, marked outdated, until the next reading answers.
    void setOutdated();
    // The system's updates alone, as read now (fixtures, galleries).
    void setSystemUpdates(std::vector<PendingUpdate> updates);
    void setReadAt(std::optional<Date> at);
    // The app check's answer (also after an update was applied or ignored).
    void setApps(std::vector<AppUpdate> apps);

signals:
    // The system's half was written (a reading, or its being outdated).
    void systemChanged();

private:
    void republish();

    FactReading<WaitingUpdates> reading_{ReadingUnit::count};
    std::optional<std::vector<PendingUpdate>> system_;
    std::optional<Date> checkedAt_;
    std::optional<Date> readAt_;
    std::optional<Outcome> packagesUnread_;
    std::vector<std::string> unfetchedSources_;
    bool outdated_ = false;
    bool systemAsked_ = false;
    bool appsAnswered_;
    std::vector<AppUpdate> apps_;
};

}  // namespace vantry
