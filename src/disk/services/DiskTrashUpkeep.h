#pragma once

#include "disk/services/DiskServiceParts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

class DiskRemovalNotices;
class DiskServiceCore;
class Places;

// The Trash: its figure kept current without re-reading an unchanged
// folder, and its emptying, locally and through the helper, with one
// sentence at the end. Main thread; reading and emptying run in the
// background lane.
class DiskTrashUpkeep : public QObject {
public:
    DiskTrashUpkeep(DiskServiceCore& core, DiskRemovalNotices& notices);

    void emptyTrash();
    void binTick();
    // Reads and publishes the Trash figure whatever its folder's date.
    void readBin();
    bool rereadInFlight() const { return rereadInFlight_; }

    // The folders whose entries are the user's discarded items: the
    // freedesktop Trash's files/ and the user's own Trash on every other
    // local, writable disk.
    static std::vector<std::string> itemFolders(const Places& places);
    // The same over the volumes already listed.
    static std::vector<std::string> itemFolders(const Places& places, const std::vector<VolumeDescription>& volumes);

private:
    void publishBinReading(const std::optional<BenchFolder>& reading, std::optional<Date> stamp);
    static QCoro::Task<> runEmptyTrash(QPointer<DiskTrashUpkeep> self, std::vector<std::string> folders);
    static QCoro::Task<TrashHelperPass> emptyTrashViaHelper(QPointer<DiskTrashUpkeep> self,
                                                            std::vector<TrashCan::Blocked> blocked);
    static QCoro::Task<> runRereadBinIfChanged(QPointer<DiskTrashUpkeep> self);
    static QCoro::Task<> runReadBin(QPointer<DiskTrashUpkeep> self);
    static QCoro::Task<std::optional<BenchFolder>> measureBin(QPointer<DiskTrashUpkeep> self,
                                                             std::vector<std::string> folders);

    DiskServiceCore& core_;
    DiskRemovalNotices& notices_;
    std::optional<Date> readStamp_;
    bool read_ = false;  // a reading was published this run
    bool rereadInFlight_ = false;
};

}  // namespace vantry
