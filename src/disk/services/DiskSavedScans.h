#pragma once

#include "disk/Scan.h"
#include "disk/ScanValue.h"
#include "disk/services/DiskServiceParts.h"
#include "model/UUID.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <optional>

namespace vantry {

class DiskServiceCore;

// The saved-scan book: read once from its store, changed by the user, and
// written back through the one writer in the order it changed. Main thread.
class DiskSavedScans : public QObject {
public:
    explicit DiskSavedScans(DiskServiceCore& core);

    void load();
    void save(const Scan& scan);
    void adjust(const UUID& scan, const ScanValue& value, const std::optional<ScanValue>& baseline);
    // Waits for the writes requested so far (tests).
    void waitForWrites() { writer_.waitUntilIdle(); }

private:
    void persist();
    static QCoro::Task<> runLoad(QPointer<DiskSavedScans> self);

    DiskServiceCore& core_;
    ScanBookWriter writer_;
    bool read_ = false;  // the stored scan book has been read into the state
};

}  // namespace vantry
