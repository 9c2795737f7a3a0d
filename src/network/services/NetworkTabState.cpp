#include "network/services/NetworkTabState.h"

#include "base/services/StateFields.h"
#include "network/NetworkHistoryStore.h"

#include <set>

namespace vantry {

NetworkTabState::NetworkTabState(QObject* parent) : QObject(parent) {}

void NetworkTabState::setSockets(std::vector<NetworkSocket> sockets) {
    if (assignIfChanged(sockets_, std::move(sockets))) emit socketsChanged();
}

void NetworkTabState::setScanning(bool scanning) {
    if (assignIfChanged(scanning_, scanning)) emit scanChanged();
}

void NetworkTabState::setDnsNames(std::map<std::string, std::string> names) {
    if (assignIfChanged(dnsNames_, std::move(names))) emit dnsNamesChanged();
}

// The resolver answers every host in use at each refresh, from its cache
// for most: only a name that is new or moved is news.
void NetworkTabState::setDnsName(const std::string& host, const std::string& name) {
    const auto [entry, added] = dnsNames_.try_emplace(host, name);
    if (added || assignIfChanged(entry->second, name)) emit dnsNamesChanged();
}

void NetworkTabState::setUnixSockets(std::vector<UnixSocket> sockets) {
    unixSockets_ = std::move(sockets);
    emit unixSocketsChanged();
}

void NetworkTabState::setListingRefusal(std::string sentence) {
    if (assignIfChanged(listingRefusal_, std::move(sentence))) emit listingRefusalChanged();
}

void NetworkTabState::setUsage(std::vector<AppBandwidth> usage) {
    const int apps = static_cast<int>(usage.size());
    const bool changed = assignIfChanged(usage_, std::move(usage));
    traffic_.publish(apps, apps == 0 ? Outcome::nothing() : Outcome::succeeded());
    if (changed) emit usageChanged();
}

void NetworkTabState::setHistory(std::shared_ptr<NetworkHistoryStore> history) {
    history_ = std::move(history);
    emit historyChanged();
}

void NetworkTabState::setUsageHistory(std::map<std::string, std::vector<double>> history) {
    if (assignIfChanged(usageHistory_, std::move(history))) emit usageHistoryChanged();
}

void NetworkTabState::setUsageScanning(bool scanning) {
    if (assignIfChanged(usageScanning_, scanning)) emit scanChanged();
}

void NetworkTabState::pushUsageHistory(const std::vector<AppBandwidth>& usage, std::size_t keep) {
    std::set<std::string> ids;
    for (const AppBandwidth& app : usage) ids.insert(app.id);
    auto history = usageHistory_;
    std::erase_if(history, [&](const auto& entry) { return !ids.contains(entry.first); });
    for (const AppBandwidth& app : usage) {
        auto& series = history[app.id];
        series.push_back(app.downBps + app.upBps);
        if (series.size() > keep) series.erase(series.begin(), series.begin() + static_cast<std::ptrdiff_t>(series.size() - keep));
    }
    setUsageHistory(std::move(history));
}

}  // namespace vantry
