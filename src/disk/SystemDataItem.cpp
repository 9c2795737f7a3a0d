#include "disk/SystemDataItem.h"

#include "disk/DiskWording.h"
#include "model/DiskCategoryID.h"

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

std::string explanation(SystemDataItem item) {
    switch (item) {
        case SystemDataItem::localSnapshots:
            return "Copies the system keeps so you can revert recent changes. Removing them means you can't go back to an "
                   "earlier version.";
        case SystemDataItem::quietCaches: return "These apps aren't running, so the files won't be recreated.";
        case SystemDataItem::liveCaches:
            return "These files are recreated the next time you open the app, so removing them doesn't save space "
                   "for long.";
        case SystemDataItem::mailBodies:
            return "Message text stored on this computer. Attachments are counted under " + title(DiskCategoryID::mailAttachments) +
                   ".";
        case SystemDataItem::sleepImage: return "A copy of memory, written each time your computer goes to sleep.";
        case SystemDataItem::logs:
            return "Reports about crashes and errors, kept for whoever troubleshoots them. The system clears these out "
                   "on its own.";
        case SystemDataItem::swap: return "Memory written to disk. The system resizes this as needed.";
    }
    return {};
}

}  // namespace vantry
