#include "disk/DiskFileRow.h"

#include "disk/SearchFolding.h"
#include "files/DiskFormat.h"

#include <algorithm>

namespace vantry {

DiskFileRow::DiskFileRow(Fields fields)
    : path_(std::move(fields.path)),
      name_(std::move(fields.name)),
      bytes_(fields.bytes),
      sizeIsUnknown_(fields.sizeIsUnknown),
      lastOpened_(fields.lastOpened),
      created_(fields.created),
      artwork_(std::move(fields.artwork)),
      subtitle_(std::move(fields.subtitle)),
      explanation_(std::move(fields.explanation)),
      needsYou_(fields.needsYou),
      isFolder_(fields.isFolder),
      useCount_(fields.useCount),
      searchKey_(searchFolded(name_)) {
    setReason(std::move(fields.reason));
}

Date DiskFileRow::lastOpenedSortDate() const { return lastOpened_.date().value_or(distantPast()); }

void DiskFileRow::setBytes(std::int64_t bytes) {
    bytes_ = bytes;
    composeAccessibilityLabel();
}

void DiskFileRow::setSizeIsUnknown(bool unknown) {
    sizeIsUnknown_ = unknown;
    composeAccessibilityLabel();
}

void DiskFileRow::setReason(std::optional<std::string> reason) {
    reason_ = std::move(reason);
    sortReason_ = reason_ ? searchFolded(*reason_) : std::string();
    composeAccessibilityLabel();
}

void DiskFileRow::composeAccessibilityLabel() {
    std::string label = name_;
    if (reason_) label += ", " + *reason_;
    label += ", ";
    label += sizeIsUnknown_ ? std::string("size not measured")
                            : diskByteFormatter().string(std::max<std::int64_t>(bytes_, 0));
    accessibilityLabel_ = std::move(label);
}

}  // namespace vantry
