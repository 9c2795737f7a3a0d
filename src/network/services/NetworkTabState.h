#pragma once

#include "model/UnixSocket.h"
#include "network/AppBandwidth.h"
#include "network/NetworkSocket.h"

#include "base/services/FactReading.h"

#include <QObject>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantry {

class NetworkHistoryStore;

// The network feature's state: what the network service measured, for the
// network views to read. Main thread only. Sockets, host names, usage and
// the rate histories are compared before they are stored: an equal write
// notifies nobody, so an unchanged refresh redraws nothing. The busy flags
// notify only on a change; the Unix sockets and the history on every write.
class NetworkTabState : public QObject {
    Q_OBJECT
public:
    explicit NetworkTabState(QObject* parent = nullptr);

    // The listening and established TCP sockets of the last socket refresh.
    const std::vector<NetworkSocket>& sockets() const { return sockets_; }
    void setSockets(std::vector<NetworkSocket> sockets);
    // A sockets listing is in flight.
    bool scanning() const { return scanning_; }
    void setScanning(bool scanning);
    // Host name of each remote address in use that has one.
    const std::map<std::string, std::string>& dnsNames() const { return dnsNames_; }
    void setDnsNames(std::map<std::string, std::string> names);
    // One name stored (one change).
    void setDnsName(const std::string& host, const std::string& name);
    const std::vector<UnixSocket>& unixSockets() const { return unixSockets_; }
    void setUnixSockets(std::vector<UnixSocket> sockets);
    // Why the last refresh lists only this user's own connections: the
    // helper's refusal to read every user's, as the app says it ("" when it
    // did not refuse).
    const std::string& listingRefusal() const { return listingRefusal_; }
    void setListingRefusal(std::string sentence);

    // The per-app traffic of the last usage scan, busiest first.
    const std::vector<AppBandwidth>& usage() const { return usage_; }
    void setUsage(std::vector<AppBandwidth> usage);
    // How the page's traffic stands, one state for the chart, the list and
    // the header alike: collecting until a usage scan measured rates (the
    // first reading is only the baseline the second is measured from), then
    // at rest (nothing: no app moved bytes) or active (the apps listed).
    const FactReading<int>& traffic() const { return traffic_; }
    // The traffic history, set once at launch.
    const std::shared_ptr<NetworkHistoryStore>& history() const { return history_; }
    void setHistory(std::shared_ptr<NetworkHistoryStore> history);
    // Per app of `usage`: its summed rates of recent scans, oldest first.
    const std::map<std::string, std::vector<double>>& usageHistory() const { return usageHistory_; }
    void setUsageHistory(std::map<std::string, std::vector<double>> history);
    // A per-app traffic reading is in flight.
    bool usageScanning() const { return usageScanning_; }
    void setUsageScanning(bool scanning);

    // Appends each listed app's summed rate to its series (at most `keep`
    // values, the oldest dropped) and drops the series of apps not listed.
    void pushUsageHistory(const std::vector<AppBandwidth>& usage, std::size_t keep);

signals:
    void scanChanged();
    void socketsChanged();
    void dnsNamesChanged();
    void unixSocketsChanged();
    void listingRefusalChanged();
    void usageChanged();
    void historyChanged();
    void usageHistoryChanged();

private:
    std::vector<NetworkSocket> sockets_;
    bool scanning_ = false;
    std::map<std::string, std::string> dnsNames_;
    std::vector<UnixSocket> unixSockets_;
    std::string listingRefusal_;
    std::vector<AppBandwidth> usage_;
    FactReading<int> traffic_{ReadingUnit::count};
    std::shared_ptr<NetworkHistoryStore> history_;
    std::map<std::string, std::vector<double>> usageHistory_;
    bool usageScanning_ = false;
};

}  // namespace vantry
