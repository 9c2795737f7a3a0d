#pragma once

#include "network/NetHistoryRecords.h"

#include <QWidget>

#include <vector>

namespace vantry {

class KitText;
class NetworkTabState;
class VitalsState;

// The strip under the traffic monitor: the machine's download and upload
// rates now (from the latest vitals sample, 1024-based units), how many apps
// use the network and how many connections are open, and the bytes down and
// up over the monitor's range (1000-based). Follows the vitals and network
// states; the monitor hands it the range's series.
class TrafficStatsStrip : public QWidget {
    Q_OBJECT
public:
    TrafficStatsStrip(NetworkTabState& network, VitalsState& vitals, QWidget* parent = nullptr);

    void setSeries(std::vector<NetBucket> series);

    // What is shown now, for tests: down and up as number and unit, the two
    // counts, the two totals.
    QString downRate() const;
    QString upRate() const;
    QString appsCount() const;
    QString connectionsCount() const;
    QString downTotal() const;
    QString upTotal() const;

private:
    void refresh();

    NetworkTabState& network_;
    VitalsState& vitals_;
    std::vector<NetBucket> series_;
    KitText* downNumber_;
    KitText* downUnit_;
    KitText* upNumber_;
    KitText* upUnit_;
    KitText* apps_;
    KitText* connections_;
    KitText* downTotal_;
    KitText* upTotal_;
};

}  // namespace vantry
