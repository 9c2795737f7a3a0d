#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <utility>

namespace vantry {

// Hands the future's result to `handle` on the receiver's thread, from its
// event loop, once the future has finished; nothing is called when the
// receiver is gone by then. QFuture::then with a context that dies first
// asserts in Qt 6.4, so a view that may close while its work runs waits
// through a watcher it owns instead.
template <class T, class Handle>
void whenFinished(QFuture<T> future, QObject* receiver, Handle handle) {
    auto* watcher = new QFutureWatcher<T>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, receiver,
                     [watcher, handle = std::move(handle)]() mutable {
                         watcher->deleteLater();
                         handle(watcher->result());
                     });
    watcher->setFuture(std::move(future));
}

}  // namespace vantry
