#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

namespace vantry {

// Follows a service's well-known name on a bus (the bus's NameOwnerChanged,
// through a service watcher): `changed` runs on the thread of `context`
// whenever a process takes the name or its owner leaves or hands it on, with
// whether the name has an owner now. So a daemon started or stopped after
// the app is seen without a restart. Nothing is watched on a bus that is not
// connected; the watcher goes with `context`.
void followBusName(const QDBusConnection& bus, const QString& name, QObject* context,
                   std::function<void(bool owned)> changed);

}  // namespace vantry
