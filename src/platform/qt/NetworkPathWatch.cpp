/*
 * Gathers routing notices from a socket into one pending change and emits it after a settling
 * time. The notifier triggers readNotices, which merges events and starts the timer; tell then
 * hands the result on. If the socket cannot be opened, the constructor connects nothing and only
 * logs it.
 */
#include "platform/qt/NetworkPathWatch.h"

#include "base/SystemErrorText.h"

#include <QSocketNotifier>

namespace vantry {

NetworkPathWatch::NetworkPathWatch(Opener open, std::chrono::milliseconds settle, QObject* parent) : QObject(parent) {
    int error = 0;
    watch_ = open ? open(&error) : RouteEventWatch::open(&error);
    if (!watch_) {
        log_.notice("rtnetlink cannot be watched here ({}); links and addresses are read at their intervals",
                    error ? systemErrorText(error) : std::string("no socket"));
        return;
    }
    settle_.setSingleShot(true);
    settle_.setInterval(settle);
    connect(&settle_, &QTimer::timeout, this, &NetworkPathWatch::tell);
    notifier_ = new QSocketNotifier(watch_->descriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &NetworkPathWatch::readNotices);
}

NetworkPathWatch::~NetworkPathWatch() {
    // The notifier goes before the socket it watches.
    delete notifier_;
}

void NetworkPathWatch::readNotices() {
    auto batch = watch_->consume();
    // After an overflow some notices are lost, so the change covers everything instead of only the
    // events that were read.
    if (batch.overflowed) pending_.everything = true;
    for (const auto& event : batch.events) {
        switch (event.kind) {
            case RouteEvent::Kind::linkChanged:
            case RouteEvent::Kind::linkRemoved:
                // Links are collected by name, and a notice without one adds nothing to them.
                if (!event.interface.empty()) pending_.links.insert(event.interface);
                break;
            case RouteEvent::Kind::addressAdded:
            case RouteEvent::Kind::addressRemoved: pending_.addresses = true; break;
            case RouteEvent::Kind::defaultRouteAdded:
            case RouteEvent::Kind::defaultRouteRemoved: pending_.routes = true; break;
        }
    }
    // A wakeup that brought nothing must not start the timer, or an empty change would be emitted.
    if (!batch.overflowed && batch.events.empty()) return;
    // The first notice of a burst starts the wait; later ones join it.
    if (!settle_.isActive()) settle_.start();
}

void NetworkPathWatch::tell() {
    NetworkPathChange change = std::move(pending_);
    // A moved-from value is unspecified, so pending_ is reset, and before the signal, so notices
    // read during a slot count towards the next change.
    pending_ = {};
    emit changed(change);
}

}  // namespace vantry
