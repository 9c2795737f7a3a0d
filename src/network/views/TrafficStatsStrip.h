#pragma once

#include "network/NetHistoryRecords.h"

#include <QWidget>

#include <vector>

namespace vantry {

class KitText;
class NetworkTabState;

// The strip under the traffic monitor: the download and upload rates now,
// how many apps use the network and how many connections are open, and the
// bytes down and up (all by the one byte rule), the rates and bytes being
// the sums of the app rows above it. Follows the network state.
class TrafficStatsStrip : public QWidget {
    Q_OBJECT
public:
    explicit TrafficStatsStrip(NetworkTabState& network, QWidget* parent = nullptr);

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
