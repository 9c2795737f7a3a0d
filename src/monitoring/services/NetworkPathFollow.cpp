#include "monitoring/services/NetworkPathFollow.h"

#include "monitoring/services/MonitoringCoordinator.h"
#include "platform/NetworkInterfaces.h"
#include "system/services/VitalsState.h"

#include <map>
#include <utility>

namespace vantry {

NetworkPathFollow::NetworkPathFollow(Parts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {
    if (!parts_.isWireless) parts_.isWireless = [](const std::string& link) { return isWirelessInterface({}, link); };
}

void NetworkPathFollow::pathChanged(const NetworkPathChange& change) {
    if (!parts_.sampler) return;
    if (reading_) {
        // What the reading under way may have missed is read after it.
        if (!again_) again_ = NetworkPathChange{};
        again_->links.insert(change.links.begin(), change.links.end());
        again_->addresses |= change.addresses;
        again_->routes |= change.routes;
        again_->everything |= change.everything;
        return;
    }
    reading_ = true;
    read(QPointer(this), change);
}

QCoro::Task<> NetworkPathFollow::read(QPointer<NetworkPathFollow> self, NetworkPathChange change) {
    auto sampler = self->parts_.sampler;
    auto isWireless = self->parts_.isWireless;
    struct Reading {
        std::string link;
        std::map<std::string, bool> wireless;
    };
    // Held before it is awaited: a temporary in the awaiting expression is
    // destroyed twice by this compiler.
    auto pending = self->offMain_.run(QualityOfService::utility, [sampler, isWireless, links = change.links] {
        Reading read;
        read.link = sampler->refreshLink();
        for (const auto& name : links) read.wireless[name] = isWireless(name);
        return read;
    });
    Reading reading = co_await pending;
    if (!self) co_return;
    bool wifi = change.everything;
    for (const auto& [name, wireless] : reading.wireless) {
        if (wireless) self->wireless_.insert(name);
        wifi = wifi || wireless || self->wireless_.contains(name);
        if (!wireless) self->wireless_.erase(name);
    }
    if (self->parts_.vitals) {
        VitalsSnapshot now = self->parts_.vitals->now();
        now.netLink = reading.link;
        self->parts_.vitals->setNow(std::move(now));
    }
    if (wifi && self->parts_.readWiFiAgain) self->parts_.readWiFiAgain();
    self->reading_ = false;
    emit self->linkRead();
    if (self && self->again_) {
        auto next = std::move(*self->again_);
        self->again_.reset();
        self->pathChanged(next);
    }
}

NetworkPathFollow* followNetworkPath(MonitoringCoordinator& coordinator, std::shared_ptr<VitalsSampling> sampler,
                                     VitalsState& vitals) {
    QPointer<MonitoringCoordinator> wifi(&coordinator);
    auto* follow = new NetworkPathFollow({std::move(sampler), &vitals, {}, [wifi] {
                                              if (wifi) wifi->readWiFiAgain();
                                          }},
                                         &coordinator);
    auto* watch = new NetworkPathWatch({}, NetworkPathWatch::kSettle, follow);
    QObject::connect(watch, &NetworkPathWatch::changed, follow, &NetworkPathFollow::pathChanged);
    return follow;
}

}  // namespace vantry
