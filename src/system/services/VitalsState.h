#pragma once

#include "base/Dates.h"
#include "system/SystemVitals.h"

#include <QObject>

#include <optional>
#include <utility>

namespace vantry {

// The latest vitals sample, the recent series for the sparklines and the
// best health score of the day. Main thread only.
class VitalsState : public QObject {
    Q_OBJECT
public:
    explicit VitalsState(QObject* parent = nullptr);

    const VitalsSnapshot& now() const { return now_; }
    void setNow(VitalsSnapshot snapshot);  // notifies only on a change

    const VitalsHistory& history() const { return history_; }
    void setHistory(VitalsHistory history);  // notifies on every write
    // Appends one sample's values to the series in place; notifies.
    void recordHistory(const VitalsSnapshot& sample, int healthScore);

    int bestHealthToday() const { return bestHealthToday_; }
    void setBestHealthToday(int score);
    Date bestHealthDate() const { return bestHealthDate_; }
    void setBestHealthDate(Date date);

    // Offers a health score (0-100) as the day's best. The first score after
    // local midnight starts a new day; the best and its date are kept in the
    // defaults ("vantry.bestHealth.today", "vantry.bestHealth.date").
    void noteHealth(int score, Date now = std::chrono::system_clock::now());

signals:
    void nowChanged();
    void historyChanged();
    void bestHealthChanged();

private:
    VitalsSnapshot now_;
    VitalsHistory history_;
    int bestHealthToday_ = 0;
    Date bestHealthDate_;
    // The local day bestHealthDate_ falls in, [start, end): asked each tick,
    // worked out only when the date moves.
    std::optional<std::pair<Date, Date>> bestHealthDay_;
};

}  // namespace vantry
