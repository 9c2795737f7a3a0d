/*
 * Reads, asks for and records the app's permissions, with the shared state object as the one place
 * where answers end up. Asks pass through the coordinator that funnel makes, which calls back into
 * performSettledRequest one at a time; plain readings go straight to status. Where only the system
 * settings can grant something, openSettings marks it as awaited and settleAwaitingGrants later
 * decides what the visit came to. The coroutines are static and hold the service weakly, so each
 * must check self again after every suspension before touching a member.
 */
#include "app/services/PermissionsService.h"

#include "base/services/BackgroundLane.h"
#include "files/ScanScope.h"
#include "base/RawEnum.h"
#include "platform/SettingsPane.h"
#include "app/PermissionCatalog.h"
#include "app/services/PermissionCoordinator.h"
#include "app/services/PermissionProbing.h"
#include "app/services/PermissionsState.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace vantry {

PermissionsService::PermissionsService(PermissionsServiceParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
    Q_ASSERT(parts_.state && parts_.probes && parts_.panes && parts_.timers);
}

PermissionsService::~PermissionsService() = default;

// Made on first use and kept. Its callbacks hold the service weakly: with the service gone, or
// with no needsOnboarding given, onboarding counts as over and probes are not held back.
PermissionCoordinator& PermissionsService::funnel() {
    if (!funnel_) {
        QPointer self(this);
        PermissionCoordinator::Parts parts;
        parts.isOnboarded = [self] {
            return !self || !(self->parts_.needsOnboarding && self->parts_.needsOnboarding());
        };
        parts.perform = [self](PermissionID id) { return performSettledRequest(self, id); };
        parts.timers = parts_.timers;
        funnel_ = std::make_unique<PermissionCoordinator>(std::move(parts));
    }
    return *funnel_;
}

// MARK: - Reading

QCoro::Task<> PermissionsService::status(QPointer<PermissionsService> self, PermissionID id) {
    if (!self) co_return;
    switch (id) {
        case PermissionID::fullDiskAccess: {
            // The local copy keeps the probes alive while the reading is suspended, even if the
            // service goes meanwhile.
            auto probes = self->parts_.probes;
            auto probe = probes->fullDiskAccessStatus();
            const PermissionStatus answer = co_await probe;
            if (self) self->applyFullDiskAccess(answer);
            co_return;
        }
        // These two have no reading here, so the recorded status is left as it stands.
        case PermissionID::appManagement:
        case PermissionID::automation: co_return;
        // Not awaited: this returns before the answer is recorded, unlike the other readings.
        case PermissionID::notifications: readNotifications(self); co_return;
        case PermissionID::privilegedHelper: {
            // Without a reader the status stays as recorded, rather than turning into a denial.
            auto read = self->parts_.helperStatus;
            if (!read) co_return;
            auto reading = self->offMain_.run(QualityOfService::userInitiated, read);
            const int raw = co_await reading;
            if (self) self->parts_.state->record(id, helperPermission(raw));
            co_return;
        }
        case PermissionID::inputMonitoring: {
            auto probes = self->parts_.probes;
            auto probe = probes->inputMonitoringStatus();
            const PermissionStatus answer = co_await probe;
            if (self) self->parts_.state->record(id, answer);
            co_return;
        }
    }
}

QCoro::Task<> PermissionsService::refreshAll(QPointer<PermissionsService> self) {
    static constexpr std::array kProbed{PermissionID::fullDiskAccess, PermissionID::inputMonitoring,
                                        PermissionID::privilegedHelper};
    // One after another, each awaited before the next begins. The notifications reading comes last
    // and is left to finish on its own, so the end of this task does not mean its answer is in.
    for (PermissionID id : kProbed) {
        if (!self) co_return;
        auto reading = status(self, id);
        co_await reading;
    }
    if (self) readNotifications(self);
}

QCoro::Task<> PermissionsService::readNotifications(QPointer<PermissionsService> self) {
    if (!self || !self->parts_.notificationSettings) co_return;
    auto reading = self->offMain_.run(QualityOfService::userInitiated, self->parts_.notificationSettings);
    const NotificationAuthorization settings = co_await reading;
    if (self) self->parts_.state->record(PermissionID::notifications, notificationPermission(settings));
}

void PermissionsService::applyFullDiskAccess(PermissionStatus answer) {
    // Must be read before setCurrent replaces the scope, since it is what tells a change from a
    // repeat. Granted, granted, denied, granted calls for a rescan at the first and the last, if
    // the scope began without access.
    const bool wasFull = ScanScope::current().readsOtherAppData;
    parts_.state->record(PermissionID::fullDiskAccess, answer);
    // Set before the rescan is asked for, so that the rescan finds the wider scope.
    ScanScope::setCurrent(answer == PermissionStatus::granted);
    // Once per change to granted, not on every refresh that finds it so.
    if (answer != PermissionStatus::granted || wasFull) return;
    log_.notice("full disk access granted \u2014 rescanning what was skipped");
    if (parts_.rescanProtected) parts_.rescanProtected();
}

// MARK: - Settings

void PermissionsService::openSettings(PermissionID id) {
    const PermissionDescriptor& descriptor = PermissionDescriptor::forID(id);
    // Stays marked until settleAwaitingGrants takes it up, whatever the re-reads below find.
    parts_.state->insertAwaitingGrant(id);
    log_.info("opening settings for {}", pub(rawValue(id)));
    parts_.panes->open(descriptor.pane, descriptor.anchor);
    if (descriptor.detection != PermissionDetection::probed) return;
    // All at once, so they run at these offsets from now.
    QPointer self(this);
    // The timers' handles are not kept, so these re-reads cannot be called off; one that fires
    // after the service has gone finds self null and does nothing.
    for (double delay : kRereadDelays) {
        parts_.timers->startOnce(delay, [self, id] {
            if (self) status(self, id);
        });
    }
}

bool PermissionsService::canOpenSettings(PermissionID id) const {
    const PermissionDescriptor& descriptor = PermissionDescriptor::forID(id);
    return parts_.panes->canOpen(descriptor.pane, descriptor.anchor);
}

bool PermissionsService::canAsk(PermissionID id) const {
    // Notifications and the helper have a request of their own and need no settings pane. The
    // others, input monitoring included, may end up in openSettings, so they depend on a pane that
    // can be opened.
    return id == PermissionID::notifications || id == PermissionID::privilegedHelper || canOpenSettings(id);
}

void PermissionsService::relaunch() {
    log_.notice("relaunching Vantry");
    if (parts_.relaunch) parts_.relaunch();
}

void PermissionsService::settleAwaitingGrants() {
    PermissionsState& state = *parts_.state;
    // A copy, because the loop removes entries from the state's own collection as it goes.
    const auto awaited = state.awaitingGrant();
    for (PermissionID id : awaited) {
        state.removeAwaitingGrant(id);
        const PermissionDescriptor& descriptor = PermissionDescriptor::forID(id);
        if (descriptor.detection == PermissionDetection::probed) {
            // Still denied after the visit: a relaunch helps only where a
            // grant needs one; otherwise it is a refusal and stays denied.
            if (descriptor.requiresRelaunch && state.status(id) == PermissionStatus::denied) {
                state.insertPendingRelaunch(id);
            }
        } else if (descriptor.requiresRelaunch) {
            state.insertPendingRelaunch(id);
        } else {
            // The next Apple-events run decides.
            state.record(id, PermissionStatus::notDetermined);
        }
    }
    // Checked on every call, whether or not input monitoring was among the awaited ones.
    if (state.status(PermissionID::inputMonitoring) == PermissionStatus::granted && parts_.rescanDevices) {
        parts_.rescanDevices();
    }
}

// MARK: - Asks

void PermissionsService::ask(PermissionID id) { funnel().enqueue(id); }

// Goes past the ask queue, since a reading shows no prompt; the answer reaches the state later,
// not by the time this returns.
void PermissionsService::recheck(PermissionID id) { status(QPointer(this), id); }

QCoro::Task<PermissionStatus> PermissionsService::performSettledRequest(QPointer<PermissionsService> self,
                                                                        PermissionID id) {
    // The coordinator awaits this as its perform step, so the value returned is what the ask's
    // waiters receive.
    if (!self) co_return PermissionStatus::notDetermined;
    switch (id) {
        case PermissionID::fullDiskAccess:
        case PermissionID::appManagement:
        case PermissionID::automation:
            self->openSettings(id);
            // The status as recorded right now, before the user can have changed anything in the
            // settings. The ask therefore settles without waiting for the visit, and the result
            // shows up in the state later.
            co_return self->parts_.state->status(id);
        case PermissionID::notifications: {
            auto asking = askNotifications(self);
            co_return co_await asking;
        }
        case PermissionID::privilegedHelper: {
            if (self->parts_.registerHelper) {
                auto registering = self->parts_.registerHelper();
                co_await registering;
                // The service may have gone during the registration, and the reading below needs
                // it.
                if (!self) co_return PermissionStatus::notDetermined;
            }
            // What the system reports after the registration, never before it.
            auto reading = status(self, id);
            co_await reading;
            co_return self ? self->parts_.state->status(id) : PermissionStatus::notDetermined;
        }
        case PermissionID::inputMonitoring:
            // A missing request callback is treated like a refusal and leads to the settings too.
            if (self->parts_.requestInputMonitoring && self->parts_.requestInputMonitoring()) {
                self->parts_.state->record(id, PermissionStatus::granted);
                if (self->parts_.rescanDevices) self->parts_.rescanDevices();
                co_return PermissionStatus::granted;
            }
            // Refused, and no prompt can still be showing here: the settings are the way.
            self->openSettings(id);
            co_return self->parts_.state->status(id);
    }
    co_return PermissionStatus::notDetermined;
}

QCoro::Task<PermissionStatus> PermissionsService::askNotifications(QPointer<PermissionsService> self) {
    if (!self) co_return PermissionStatus::notDetermined;
    // Both callbacks are copied before the first suspension, so they do not depend on the service
    // still being there.
    auto read = self->parts_.notificationSettings;
    auto request = self->parts_.requestNotifications;
    NotificationAuthorization settings = NotificationAuthorization::notDetermined;
    if (read) {
        auto reading = self->offMain_.run(QualityOfService::userInitiated, read);
        settings = co_await reading;
    }
    if (!self) co_return PermissionStatus::notDetermined;
    PermissionStatus answer = notificationPermission(settings);
    // Only an undecided setting leads to a request: one that reads denied is returned as denied
    // with no prompt. With no reader the setting counts as undecided, and with no request callback
    // the answer is then denied.
    if (answer == PermissionStatus::notDetermined) {
        bool allowed = false;
        if (request) {
            auto asking = self->offMain_.run(QualityOfService::userInitiated, request);
            allowed = co_await asking;
        }
        answer = allowed ? PermissionStatus::granted : PermissionStatus::denied;
    }
    // Recorded even when the coordinator has already timed this ask out; its waiters heard
    // notDetermined, but the state still gets the real answer.
    if (self) self->parts_.state->record(PermissionID::notifications, answer);
    co_return answer;
}

void PermissionsService::whenNotificationsAllowed(NotificationAuthorization settings,
                                                  std::function<void(bool)> completion) {
    const PermissionStatus known = notificationPermission(settings);
    QPointer self(this);
    // A known setting answers directly, while an undecided one joins the waiters of the first ask.
    // An empty completion ends it early, so then not even a known setting is recorded.
    auto decide = [self, known, completion = std::move(completion)]() mutable {
        if (!completion) return;
        if (!self) {
            completion(false);
            return;
        }
        if (known != PermissionStatus::notDetermined) {
            self->parts_.state->record(PermissionID::notifications, known);
            completion(known == PermissionStatus::granted);
            return;
        }
        self->notificationAskWaiters_.push_back(std::move(completion));
        // The fixed label merges requests still parked: three callers during onboarding leave
        // three waiters but one probe, and its single answer serves them all.
        self->funnel().runProbe("notifications.first-ask", [self] { return firstNotificationAsk(self); });
    };
    // Posted to the application object rather than to this one, so the decision still runs, and
    // the completion still hears false, if the service goes first. Being queued, the completion
    // never runs inside the caller's own call.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(decide), Qt::QueuedConnection);
}

QCoro::Task<> PermissionsService::firstNotificationAsk(QPointer<PermissionsService> self) {
    if (!self) co_return;
    // The probe lane holds this back until onboarding is over, and the ask queue then keeps it
    // from overlapping another prompt. An ask that times out comes back as notDetermined, which
    // the waiters hear as false.
    auto asking = self->funnel().requestAndWait(PermissionID::notifications);
    const PermissionStatus answer = co_await asking;
    if (self) self->resolveNotificationWaiters(answer == PermissionStatus::granted);
}

void PermissionsService::resolveNotificationWaiters(bool allowed) {
    // The list is emptied before the calls, so each waiter is answered once and one added
    // meanwhile waits for the next answer instead of disturbing this loop.
    auto waiters = std::exchange(notificationAskWaiters_, {});
    for (auto& waiter : waiters) waiter(allowed);
}

}  // namespace vantry
