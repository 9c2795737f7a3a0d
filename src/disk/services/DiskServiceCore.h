#pragma once

#include "base/services/OwnedWork.h"
#include "disk/services/DiskServiceParts.h"
#include "model/ToastMessage.h"
#include "platform/Log.h"

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class BinReadingSink;
class DiskScanState;
class DiskState;
class SettingsState;

// What every part of the disk service shares: its parts (with the defaults
// the service filled in), the states it publishes into, its log, the
// off-main work they all start, and the toast and motion seams. The
// service holds it and outlives each part it is handed to.
class DiskServiceCore {
public:
    DiskServiceCore(DiskServiceParts& parts, Log& log, OwnedWork& offMain);

    void toast(const std::string& text, ToastStyle style, std::optional<std::string> icon = std::nullopt) const;
    void animate(int kind, const std::function<void()>& body) const;
    bool helperApproved() const { return parts.privilegedRemover && parts.helperApproved && parts.helperApproved(); }
    // After an act that changed the disk: the scanned volume's size and free
    // space read again into the ledger and its entry in the volume list, so
    // no page keeps the figure from before the act. Nothing changes when the
    // volume cannot be read.
    void readVolumeAgain() const;

    DiskServiceParts& parts;
    DiskState& disk;
    DiskScanState& diskScan;
    BinReadingSink& overview;
    SettingsState& settings;
    Log& log;
    // The service's, declared last there: it goes before any part does.
    OwnedWork& offMain;
};

}  // namespace vantry
