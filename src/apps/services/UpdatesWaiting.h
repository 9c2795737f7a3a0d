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

    // The system's reading at `at`: its updates, or nothing when neither the
    // package system nor the firmware service answered (the last list stays
    // when there is one).
    void setSystem(std::optional<std::vector<PendingUpdate>> updates, std::optional<Date> checkedAt, Date at);
    // The system's updates alone, as read now (fixtures, galleries).
    void setSystemUpdates(std::vector<PendingUpdate> updates);
    void setReadAt(std::optional<Date> at);
    // The app check's answer (also after an update was applied or ignored).
    void setApps(std::vector<AppUpdate> apps);

private:
    void republish();

    FactReading<WaitingUpdates> reading_{ReadingUnit::count};
    std::optional<std::vector<PendingUpdate>> system_;
    std::optional<Date> checkedAt_;
    std::optional<Date> readAt_;
    bool systemAsked_ = false;
    bool appsAnswered_;
    std::vector<AppUpdate> apps_;
};

}  // namespace vantry
