#include "platform/qt/BusNameFollow.h"

#include <QDBusServiceWatcher>

namespace vantry {

void followBusName(const QDBusConnection& bus, const QString& name, QObject* context,
                   std::function<void(bool owned)> changed) {
    if (!bus.isConnected() || !context || !changed) return;
    auto* watcher = new QDBusServiceWatcher(name, bus, QDBusServiceWatcher::WatchForOwnerChange, context);
    QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, context,
                     [changed = std::move(changed)](const QString&, const QString&, const QString& newOwner) {
                         changed(!newOwner.isEmpty());
                     });
}

}  // namespace vantry
