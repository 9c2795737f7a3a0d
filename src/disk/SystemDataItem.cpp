#include "disk/SystemDataItem.h"

#include "disk/DiskWording.h"

namespace vantry {

std::string title(SystemDataItem item) {
    switch (item) {
        case SystemDataItem::localSnapshots: return "Local snapshots";
        case SystemDataItem::quietCaches: return DiskWording::quietCachesTitle();
        case SystemDataItem::liveCaches: return DiskWording::liveCachesTitle();
        case SystemDataItem::mailBodies: return "Mail message bodies";
        case SystemDataItem::sleepImage: return "Sleep image";
        case SystemDataItem::logs: return "Logs & diagnostics";
        case SystemDataItem::swap: return "Swap";
    }
    return {};
}

}  // namespace vantry
