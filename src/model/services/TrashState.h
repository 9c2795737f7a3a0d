#pragma once

#include "model/PermissionID.h"

#include <QObject>

#include <optional>

namespace vantry {

// The Trash as the pages that fill it see it: whether it is being emptied,
// the size to offer emptying after an uninstall or a leftovers removal, and
// the permission reading or emptying it waits for. The disk service writes
// it; the disk state holds it. Main thread only; notifies (trashChanged)
// only on a change.
class TrashState : public QObject {
    Q_OBJECT
public:
    explicit TrashState(QObject* parent = nullptr);

    bool emptyingTrash() const { return emptyingTrash_; }
    void setEmptyingTrash(bool emptying);
    // A Trash size to offer emptying after an uninstall or a leftovers removal.
    const std::optional<double>& emptyTrashPromptGB() const { return emptyTrashPromptGB_; }
    void setEmptyTrashPromptGB(std::optional<double> gigabytes);
    // The permission reading or emptying the Trash waits for.
    const std::optional<PermissionID>& binNeedsGrant() const { return binNeedsGrant_; }
    void setBinNeedsGrant(std::optional<PermissionID> permission);

signals:
    void trashChanged();

private:
    bool emptyingTrash_ = false;
    std::optional<double> emptyTrashPromptGB_;
    std::optional<PermissionID> binNeedsGrant_;
};

}  // namespace vantry
