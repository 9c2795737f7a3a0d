#pragma once

#include "base/services/OwnedWork.h"
#include "platform/qt/NetworkPathWatch.h"
#include "system/SystemVitals.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace vantry {

class MonitoringCoordinator;
class VitalsState;

// What follows the network path's changes (NetworkPathWatch): the link's
// kind is read again at once and shown in the vitals' `now` (the sample's
// own stride is unchanged), and Wi-Fi is read again when the change touched
// a wireless link or notices were lost. A change told while a reading runs
// is read once more after it. Main thread.
class NetworkPathFollow final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        std::shared_ptr<VitalsSampling> sampler;  // called off the main thread
        VitalsState* vitals = nullptr;
        // Whether a link is a Wi-Fi interface, off the main thread; the
        // machine's /sys when empty.
        std::function<bool(const std::string& link)> isWireless;
        std::function<void()> readWiFiAgain;
    };

    explicit NetworkPathFollow(Parts parts, QObject* parent = nullptr);

    void pathChanged(const NetworkPathChange& change);
    bool reading() const { return reading_; }

signals:
    // The link was read again and is in the vitals' `now`.
    void linkRead();

private:
    static QCoro::Task<> read(QPointer<NetworkPathFollow> self, NetworkPathChange change);

    Parts parts_;
    // The wireless links seen, so that one removed (its /sys entry gone with
    // it) is still known as one.
    std::set<std::string> wireless_;
    bool reading_ = false;
    std::optional<NetworkPathChange> again_;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

// The machine's network path watch and what follows it, both owned by
// `coordinator`, whose Wi-Fi reading is run again.
NetworkPathFollow* followNetworkPath(MonitoringCoordinator& coordinator, std::shared_ptr<VitalsSampling> sampler,
                                     VitalsState& vitals);

}  // namespace vantry
