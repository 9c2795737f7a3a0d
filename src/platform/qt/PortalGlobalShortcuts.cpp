#include "platform/qt/PortalGlobalShortcuts.h"

#include "platform/AreaLogs.h"
#include "platform/Log.h"

#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

namespace vantry {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.options;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.options;
    argument.endStructure();
    return argument;
}

const QString PortalGlobalShortcuts::kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalGlobalShortcuts::kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PortalGlobalShortcuts::kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");

void registerPortalTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcutList>();
        return true;
    }();
    (void)registered;
}

}  // namespace

PortalGlobalShortcuts::PortalGlobalShortcuts(QDBusConnection bus, QObject* parent)
    : GlobalShortcutBackend(parent), bus_(std::move(bus)) {
    registerPortalTypes();
    bus_.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this, SLOT(activatedSignal(QDBusMessage)));
}

PortalGlobalShortcuts::~PortalGlobalShortcuts() { closeSession(); }

void PortalGlobalShortcuts::offered(const QDBusConnection& bus, std::function<void(bool)> answer) {
    if (!bus.isConnected()) {
        answer(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << kInterface << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         QDBusPendingReply<QDBusVariant> reply = *finished;
                         answer(!reply.isError() && reply.isValid());
                     });
}

void PortalGlobalShortcuts::callWithRequest(const QString& method, QList<QVariant> arguments, QVariantMap options,
                                            std::function<void(uint, QVariantMap)> answered) {
    const QString token = QStringLiteral("vantry%1").arg(++tokens_);
    options.insert(QStringLiteral("handle_token"), token);
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString predicted = kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    // Listening before the call: the answer may come before the call's reply.
    pending_[predicted] = std::move(answered);
    bus_.connect(kService, predicted, kRequestInterface, QStringLiteral("Response"), this,
                 SLOT(responseSignal(QDBusMessage)));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    arguments << options;
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, predicted](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        QDBusPendingReply<QDBusObjectPath> reply = *finished;
        auto waiting = pending_.find(predicted);
        if (waiting == pending_.end()) return;  // already answered
        if (reply.isError() || !reply.isValid()) {
            auto answer = std::move(waiting->second);
            pending_.erase(waiting);
            bus_.disconnect(kService, predicted, kRequestInterface, QStringLiteral("Response"), this,
                            SLOT(responseSignal(QDBusMessage)));
            shortcutsLog().notice("the desktop portal refused a shortcuts call: {}",
                                  reply.error().message().toStdString());
            answer(2, {});
            return;
        }
        // An older portal makes up its own request path.
        const QString actual = reply.value().path();
        if (actual != predicted) {
            pending_[actual] = std::move(waiting->second);
            pending_.erase(predicted);
            bus_.connect(kService, actual, kRequestInterface, QStringLiteral("Response"), this,
                         SLOT(responseSignal(QDBusMessage)));
        }
    });
}

void PortalGlobalShortcuts::responseSignal(const QDBusMessage& message) {
    auto waiting = pending_.find(message.path());
    if (waiting == pending_.end()) return;
    auto answer = std::move(waiting->second);
    pending_.erase(waiting);
    bus_.disconnect(kService, message.path(), kRequestInterface, QStringLiteral("Response"), this,
                    SLOT(responseSignal(QDBusMessage)));
    const auto arguments = message.arguments();
    if (arguments.size() < 2) {
        answer(2, {});
        return;
    }
    answer(arguments.at(0).toUInt(), qdbus_cast<QVariantMap>(arguments.at(1)));
}

void PortalGlobalShortcuts::closeSession() {
    if (session_.isEmpty() || !bus_.isConnected()) return;
    QDBusMessage close = QDBusMessage::createMethodCall(kService, session_, kSessionInterface, QStringLiteral("Close"));
    bus_.call(close, QDBus::NoBlock);
    session_.clear();
}

void PortalGlobalShortcuts::bind(const std::vector<GlobalShortcutBinding>& bindings, std::function<void(Refusals)> done) {
    auto refuseAll = [bindings](const QString& reason) {
        Refusals refusals;
        for (const auto& binding : bindings) refusals[binding.id] = reason;
        return refusals;
    };
    closeSession();
    triggers_.clear();
    if (!bus_.isConnected()) {
        done(refuseAll(QStringLiteral("The desktop portal could not be reached.")));
        return;
    }
    QPointer self(this);
    QVariantMap sessionOptions{{QStringLiteral("session_handle_token"), QStringLiteral("vantry%1").arg(++tokens_)}};
    callWithRequest(
        QStringLiteral("CreateSession"), {}, sessionOptions,
        [self, bindings, done, refuseAll](uint code, QVariantMap results) {
            if (!self) return;
            const QVariant handle = results.value(QStringLiteral("session_handle"));
            const QString session =
                handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
            if (code != 0 || session.isEmpty()) {
                done(refuseAll(QStringLiteral("The desktop did not open a shortcuts session.")));
                return;
            }
            self->session_ = session;
            PortalShortcutList shortcuts;
            for (const auto& binding : bindings) {
                QVariantMap options{{QStringLiteral("description"), binding.description}};
                if (auto chord = keyChord(binding.keys)) options.insert(QStringLiteral("preferred_trigger"), chord->trigger);
                shortcuts.push_back({binding.id, options});
            }
            self->callWithRequest(
                QStringLiteral("BindShortcuts"),
                {QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcuts), QString()}, {},
                [self, bindings, done, refuseAll](uint code, QVariantMap results) {
                    if (!self) return;
                    if (code == 1) {
                        done(refuseAll(QStringLiteral("The shortcuts were not allowed.")));
                        return;
                    }
                    if (code != 0) {
                        done(refuseAll(QStringLiteral("The desktop did not take the shortcuts.")));
                        return;
                    }
                    const auto taken = qdbus_cast<PortalShortcutList>(results.value(QStringLiteral("shortcuts")));
                    Refusals refusals;
                    for (const auto& binding : bindings) {
                        auto found = std::find_if(taken.begin(), taken.end(),
                                                  [&](const PortalShortcut& s) { return s.id == binding.id; });
                        if (found == taken.end()) {
                            refusals[binding.id] = QStringLiteral("The desktop did not take this shortcut.");
                            continue;
                        }
                        self->triggers_[binding.id] =
                            found->options.value(QStringLiteral("trigger_description")).toString();
                    }
                    done(refusals);
                });
        });
}

// Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options).
void PortalGlobalShortcuts::activatedSignal(const QDBusMessage& message) {
    const auto arguments = message.arguments();
    if (arguments.size() < 2 || session_.isEmpty()) return;
    if (qdbus_cast<QDBusObjectPath>(arguments.at(0)).path() != session_) return;
    emit activated(arguments.at(1).toString());
}

}  // namespace vantry
