#pragma once

#include "model/DiskSelection.h"

#include <QObject>

namespace vantry {

// What the Disk scan views share: the user's selection. Main thread only; a
// write notifies only on a change.
class DiskScanState : public QObject {
    Q_OBJECT
public:
    explicit DiskScanState(QObject* parent = nullptr);

    const DiskSelection& selection() const { return selection_; }
    void setSelection(DiskSelection selection);

signals:
    void selectionChanged();

private:
    DiskSelection selection_;
};

}  // namespace vantry
