#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace vantry {

// Follows a service a view reaches through its environment: `offered` is the
// one offered now. When it is another than `service`, the view's
// connections to the old one's signals are cut, `service` and `source` take
// the new one and `connectTo` makes the view's connections to it. True when
// the service changed.
template <class Service>
bool followService(Service* offered, QObject* view, Service*& service, QPointer<QObject>& source,
                   const std::function<void(QObject* source)>& connectTo) {
    if (offered == service) return false;
    if (source) QObject::disconnect(source, nullptr, view, nullptr);
    service = offered;
    source = offered ? dynamic_cast<QObject*>(offered) : nullptr;
    if (source) connectTo(source);
    return true;
}

}  // namespace vantry
