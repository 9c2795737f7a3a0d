#pragma once

#include "platform/Log.h"
#include "platform/RouteEvents.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>

class QSocketNotifier;

namespace vantry {

// What one settled burst of rtnetlink notices changed.
struct NetworkPathChange {
    std::set<std::string> links;  // links added, changed or removed, by name
    bool addresses = false;       // an address came or went
    bool routes = false;          // a default route came or went
    // Notices were lost (the queue overran): everything the readings take
    // from links, addresses and routes must be read again.
    bool everything = false;
    friend bool operator==(const NetworkPathChange&, const NetworkPathChange&) = default;
};

// Follows the machine's network path: links, addresses and default routes,
// as rtnetlink tells of them (RouteEventWatch), read as they arrive and told
// as one `changed` once `settle` has passed since the first notice of a
// burst, so a burst is one re-read and a change reaches the readings well
// within a second. Where the socket cannot be opened the watch is absent:
// that is logged once, nothing is ever told, and the readings keep their
// intervals. Main thread.
class NetworkPathWatch final : public QObject {
    Q_OBJECT
public:
    // Opens the watch; the machine's (RouteEventWatch::open) when empty.
    using Opener = std::function<std::unique_ptr<RouteEventWatch>(int* error)>;
    static constexpr std::chrono::milliseconds kSettle{200};

    explicit NetworkPathWatch(Opener open = {}, std::chrono::milliseconds settle = kSettle, QObject* parent = nullptr);
    ~NetworkPathWatch() override;

    bool present() const { return watch_ != nullptr; }

signals:
    void changed(const vantry::NetworkPathChange& change);

private:
    void readNotices();
    void tell();

    std::unique_ptr<RouteEventWatch> watch_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer settle_;
    NetworkPathChange pending_;
    Log log_{"network"};
};

}  // namespace vantry

Q_DECLARE_METATYPE(vantry::NetworkPathChange)
