#pragma once

#include <QObject>

namespace vantry {

// The network page's state. Main thread only; a write notifies only on a
// change.
class NetworkTabState : public QObject {
    Q_OBJECT
public:
    explicit NetworkTabState(QObject* parent = nullptr);

    // A sockets listing is in flight.
    bool scanning() const { return scanning_; }
    void setScanning(bool scanning);
    // A per-app traffic reading is in flight.
    bool usageScanning() const { return usageScanning_; }
    void setUsageScanning(bool scanning);

signals:
    void scanChanged();

private:
    bool scanning_ = false;
    bool usageScanning_ = false;
};

}  // namespace vantry
