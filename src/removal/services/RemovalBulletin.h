#pragma once

#include "removal/RemovalNotice.h"

#include <QObject>

namespace vantry {

// Where every removal says what went, once, and where every reading of what
// it removed hears of it: Clean's findings, Disk's lists and totals, the
// deletion history. One for the app, on the main thread.
class RemovalBulletin final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A notice with no item says nothing and is not sent.
    void publish(const RemovalNotice& notice) {
        if (!notice.items.empty()) emit went(notice);
    }

signals:
    void went(const vantry::RemovalNotice& notice);
};

}  // namespace vantry
