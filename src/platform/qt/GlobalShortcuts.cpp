/*
 * Chooses one backend at start and from then on binds the whole set of shortcuts at once, because
 * a bind replaces every earlier one. A recorded change goes from record through bindAll to the
 * backend, and bound takes the answer, updates the store and works out each status. One bind runs
 * at a time: binding_ marks it, and queued_ holds an attempt until the backend is ready or the
 * running bind has answered. Handlers must be registered before start, as bindAll walks only the
 * ids known by then.
 */
#include "platform/qt/GlobalShortcuts.h"

#include "platform/AreaLogs.h"
#include "platform/qt/PortalGlobalShortcuts.h"
#include "platform/qt/X11GlobalShortcuts.h"
#include "platform/Log.h"
#include "platform/PreferenceDomain.h"

#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace vantry {

// MARK: - The registrar

const QString GlobalShortcutRegistrar::kAbsentReason =
    QStringLiteral("This desktop doesn't let apps use global shortcuts.");

GlobalShortcutRegistrar::Backends GlobalShortcutRegistrar::Backends::live() {
    Backends backends;
    backends.portalOffered = [](std::function<void(bool)> answer) {
        PortalGlobalShortcuts::offered(QDBusConnection::sessionBus(), std::move(answer));
    };
    backends.portal = [] { return std::make_unique<PortalGlobalShortcuts>(); };
    // On other platforms x11 stays empty, and start then treats a missing portal as no backend at
    // all.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        backends.x11 = []() -> std::unique_ptr<GlobalShortcutBackend> {
            auto keyboard = liveXcbKeyGrabbing();
            if (!keyboard) return nullptr;
            return std::make_unique<X11GlobalShortcuts>(std::move(keyboard));
        };
    }
    return backends;
}

GlobalShortcutRegistrar::GlobalShortcutRegistrar(std::shared_ptr<PreferenceDomain> store, Backends backends,
                                                 QObject* parent)
    : QObject(parent), store_(std::move(store)), backends_(std::move(backends)) {}

GlobalShortcutRegistrar::~GlobalShortcutRegistrar() = default;

void GlobalShortcutRegistrar::registerHandler(const QString& id, const QString& description,
                                              std::function<void()> handler) {
    // Registering an id again replaces its entry and resets its status to waiting, but keeps its
    // place in order_.
    if (!entries_.contains(id)) order_.push_back(id);
    entries_[id] = Entry{description, std::move(handler), {}};
}

void GlobalShortcutRegistrar::start() {
    if (started_) return;
    started_ = true;
    // The portal's answer may arrive after the registrar is gone; the guarded pointer then reads
    // null and the callbacks do nothing.
    QPointer self(this);
    auto withoutPortal = [self] {
        if (!self) return;
        auto x11 = self->backends_.x11 ? self->backends_.x11() : nullptr;
        self->useBackend(std::move(x11));
    };
    if (backends_.portalOffered && backends_.portal) {
        backends_.portalOffered([self, withoutPortal](bool offered) {
            if (!self) return;
            if (offered) {
                self->useBackend(self->backends_.portal());
            } else {
                withoutPortal();
            }
        });
        return;
    }
    withoutPortal();
}

void GlobalShortcutRegistrar::useBackend(std::unique_ptr<GlobalShortcutBackend> backend) {
    if (!backend) {
        absent_ = true;
        shortcutsLog().notice("no global shortcuts: the desktop offers no portal for them and this is no X11 session");
        // Each registered shortcut gets the reason, and a waiting attempt is dropped since no bind
        // will follow. absent_ makes later calls of record return early.
        for (const auto& id : order_) setStatus(id, {State::absent, kAbsentReason});
        queued_.reset();
        emit statusChanged();
        return;
    }
    backend_ = std::move(backend);
    QPointer self(this);
    connect(backend_.get(), &GlobalShortcutBackend::activated, this, [self](const QString& id) {
        if (!self) return;
        auto found = self->entries_.find(id);
        if (found != self->entries_.end() && found->second.handler) found->second.handler();
    });
    Attempt first;
    // Keys recorded before the backend existed join the first bind. Without them, first stays
    // empty and the stored keys are used.
    if (queued_) first = *std::exchange(queued_, std::nullopt);
    bindAll(first);
}

QKeySequence GlobalShortcutRegistrar::keys(const QString& id) const {
    const auto stored = store_->object(kKeyPrefix + id.toStdString());
    const std::string* text = stored ? stored->asString() : nullptr;
    // No entry, or one that is not text, reads as no keys.
    if (!text) return {};
    return QKeySequence::fromString(QString::fromStdString(*text), QKeySequence::PortableText);
}

GlobalShortcutRegistrar::Status GlobalShortcutRegistrar::status(const QString& id) const {
    auto found = entries_.find(id);
    return found == entries_.end() ? Status{State::absent, kAbsentReason} : found->second.status;
}

void GlobalShortcutRegistrar::setStatus(const QString& id, Status status) {
    auto found = entries_.find(id);
    if (found != entries_.end()) found->second.status = std::move(status);
}

void GlobalShortcutRegistrar::record(const QString& id, const QKeySequence& keys) {
    if (!entries_.contains(id)) return;
    // Forgets the last rejection before the new attempt, or bound would go on reporting the old
    // reason even after the desktop took the new keys.
    rejected_.erase(id);
    if (absent_) return;
    // Empty keys mean clearing the shortcut, so they skip the check. Keys that fail it never reach
    // the backend, and the present bindings stay as they are.
    if (!keys.isEmpty()) {
        QString why;
        if (!keyChord(keys, &why)) {
            rejected_[id] = why;
            setStatus(id, {State::refused, why});
            emit statusChanged();
            return;
        }
    }
    Attempt attempt = std::pair{id, keys};
    if (!backend_ || binding_) {
        queued_ = attempt;
        return;
    }
    bindAll(attempt);
}

void GlobalShortcutRegistrar::bindAll(Attempt trying) {
    if (!backend_) return;
    std::vector<GlobalShortcutBinding> bindings;
    for (const auto& id : order_) {
        // Only the shortcut being tried departs from the store; the others are sent again with
        // their stored keys, as leaving them out would unbind them.
        QKeySequence wanted = trying && trying->first == id ? trying->second : keys(id);
        bindings.push_back({id, entries_[id].description, wanted});
    }
    // Set before the call, so that a backend answering from within bind still finds the flag up
    // and bound can clear it.
    binding_ = true;
    QPointer self(this);
    backend_->bind(bindings, [self, trying](GlobalShortcutBackend::Refusals refusals) {
        if (self) self->bound(trying, refusals);
    });
}

void GlobalShortcutRegistrar::bound(const Attempt& trying, const GlobalShortcutBackend::Refusals& refusals) {
    binding_ = false;
    // Say Ctrl+K is stored and Ctrl+J is tried. If Ctrl+J is refused, the store keeps Ctrl+K, the
    // reason goes into rejected_, and a second bind restores Ctrl+K. That bind tries nothing, so
    // it cannot set off another restore.
    const bool triedAndRefused = trying && refusals.contains(trying->first);
    if (trying && !triedAndRefused) {
        const std::string key = kKeyPrefix + trying->first.toStdString();
        // Clearing removes the entry instead of storing empty text. The store is updated before
        // the loop below, which reads it through keys.
        if (trying->second.isEmpty()) {
            store_->set(key, std::nullopt);
        } else {
            store_->set(key, trying->second.toString(QKeySequence::PortableText).toStdString());
        }
    }
    if (triedAndRefused) {
        rejected_[trying->first] = refusals.at(trying->first);
        shortcutsLog().notice("the desktop refused the keys recorded for {}: {}", trying->first.toStdString(),
                              refusals.at(trying->first).toStdString());
    }
    for (const auto& id : order_) {
        // A rejection outranks the current answer, so the shortcut still reads refused after its
        // earlier keys are bound again.
        if (auto rejected = rejected_.find(id); rejected != rejected_.end()) {
            setStatus(id, {State::refused, rejected->second});
        } else if (auto refused = refusals.find(id); refused != refusals.end()) {
            setStatus(id, {State::refused, refused->second});
        } else {
            const QString trigger = backend_->trigger(id);
            // A trigger reported by the desktop counts as active even with no stored keys. Stored
            // keys without a trigger are active too, with an empty detail.
            const bool none = trigger.isEmpty() && keys(id).isEmpty();
            setStatus(id, none ? Status{State::unset, {}} : Status{State::active, trigger});
        }
    }
    emit statusChanged();
    // A queued attempt sends the stored keys of the other shortcuts anyway, so no separate restore
    // is needed. The slot is emptied before the bind, or an immediate answer would find the same
    // attempt again.
    if (queued_) {
        bindAll(*std::exchange(queued_, std::nullopt));
    } else if (triedAndRefused) {
        // The refused keys replaced every binding: the stored ones go back.
        bindAll(std::nullopt);
    }
}

}  // namespace vantry
