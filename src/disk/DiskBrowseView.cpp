#include "disk/DiskBrowseView.h"

namespace vantry {

DiskBrowseView storedDiskBrowseView(const PreferenceDomain& store) {
    auto value = store.object(kDiskBrowseViewKey);
    const std::string* text = value ? value->asString() : nullptr;
    if (!text) return DiskBrowseView::list;
    return enumFromRaw<DiskBrowseView>(*text).value_or(DiskBrowseView::list);
}

void storeDiskBrowseView(PreferenceDomain& store, DiskBrowseView view) {
    store.set(kDiskBrowseViewKey, PropertyValue(std::string(rawValue(view))));
}

}  // namespace vantry
