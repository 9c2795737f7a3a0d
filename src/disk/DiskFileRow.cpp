#include "disk/DiskFileRow.h"

#include "disk/SearchFolding.h"
#include "files/DiskFormat.h"

#include <algorithm>

namespace vantry {

DiskFileRow::DiskFileRow(Fields fields) : body_(std::make_shared<Body>()) {
    Body& body = *body_;
    body.path = std::move(fields.path);
    body.name = std::move(fields.name);
    body.bytes = fields.bytes;
    body.sizeIsUnknown = fields.sizeIsUnknown;
    body.lastOpened = fields.lastOpened;
    body.created = fields.created;
    body.artwork = std::move(fields.artwork);
    body.subtitle = std::move(fields.subtitle);
    body.explanation = std::move(fields.explanation);
    body.needsYou = fields.needsYou;
    body.isFolder = fields.isFolder;
    body.useCount = fields.useCount;
    body.searchKey = fields.searchKey ? std::move(*fields.searchKey) : searchFolded(body.name);
    setReason(std::move(fields.reason));
}

DiskFileRow::Body& DiskFileRow::own() {
    if (body_.use_count() > 1) body_ = std::make_shared<Body>(*body_);
    return *body_;
}

Date DiskFileRow::lastOpenedSortDate() const { return body_->lastOpened.date().value_or(distantPast()); }

void DiskFileRow::setBytes(std::int64_t bytes) {
    own().bytes = bytes;
    composeAccessibilityLabel();
}

void DiskFileRow::setSizeIsUnknown(bool unknown) {
    own().sizeIsUnknown = unknown;
    composeAccessibilityLabel();
}

void DiskFileRow::setReason(std::optional<std::string> reason) {
    Body& body = own();
    body.reason = std::move(reason);
    body.sortReason = body.reason ? searchFolded(*body.reason) : std::string();
    composeAccessibilityLabel();
}

void DiskFileRow::setIsFolder(bool isFolder) {
    if (isFolder != body_->isFolder) own().isFolder = isFolder;
}

void DiskFileRow::setReasonIsOnTheHeading(bool onHeading) {
    if (onHeading != body_->reasonIsOnTheHeading) own().reasonIsOnTheHeading = onHeading;
}

void DiskFileRow::composeAccessibilityLabel() {
    Body& body = own();
    std::string label = body.name;
    if (body.reason) label += ", " + *body.reason;
    label += ", ";
    label += body.sizeIsUnknown ? std::string("size not measured")
                                : diskByteFormatter().string(std::max<std::int64_t>(body.bytes, 0));
    body.accessibilityLabel = std::move(label);
}

}  // namespace vantry
