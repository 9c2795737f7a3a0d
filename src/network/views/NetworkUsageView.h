#pragma once

#include "base/Dates.h"
#include "network/NetHistoryRecords.h"

#include <QWidget>

#include <functional>

namespace vantry {

class CardSurface;
class KitText;
class RangeMenu;
class TotalGauge;
class NetworkTabState;

// The Bandwidth card: which apps used the network over a chosen range (the
// eight largest, each with a bar against the largest) and how much moved in
// all (download, upload, a half-ring gauge, the bytes that stayed on this
// computer and those that crossed the network), from the traffic
// history's per-app days; three columns say what is not measured yet. Its
// range ("24 hours" when made) changes only through its menu. It asks the
// history afresh each time it is drawn anew: when shown, when the range
// changes and when the history is replaced.
class NetworkUsageView : public QWidget {
    Q_OBJECT
public:
    explicit NetworkUsageView(NetworkTabState& network, QWidget* parent = nullptr);

    NetRange range() const { return range_; }
    void setRange(NetRange range);
    RangeMenu* rangeMenu() const { return menu_; }
    // The clock of the history queries (tests set a fixed one).
    void setClock(std::function<Date()> clock);

    // What is shown now, for tests.
    struct Shown {
        std::vector<QString> appNames;
        std::vector<QString> appTotals;
        std::vector<double> barFills;
        QString down;
        QString up;
        QString total;
        QString network;  // under "Internet (WAN)": all but the local bytes
        QString local;    // under "This computer"; empty when none

        bool emptyMessage = false;
        int placeholders = 0;
    };
    const Shown& shown() const { return shown_; }
    TotalGauge* gauge() const { return gauge_; }

    static constexpr std::size_t kListed = 8;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    NetworkTabState& network_;
    NetRange range_ = NetRange::day;
    std::function<Date()> clock_;
    RangeMenu* menu_;
    CardSurface* card_;
    QWidget* content_ = nullptr;
    TotalGauge* gauge_ = nullptr;
    Shown shown_;
};

}  // namespace vantry
