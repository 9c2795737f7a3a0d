#include "disk/DiskFileRow.h"

#include "disk/SearchFolding.h"
#include "files/DiskFormat.h"

#include <algorithm>

namespace vantry {

DiskFileRow::DiskFileRow(Fields fields) : body_(std::make_shared<Body>()) {
    Body& body = *body_;
    body.searchKey = fields.searchKey ? std::move(*fields.searchKey) : searchFolded(fields.name);
    fields.searchKey.reset();
    std::optional<std::string> reason = std::move(fields.reason);
    fields.reason.reset();
    body.facts = std::move(fields);
    setReason(std::move(reason));
}

DiskFileRow::Body& DiskFileRow::own() {
    if (body_.use_count() > 1) body_ = std::make_shared<Body>(*body_);
    return *body_;
}

Date DiskFileRow::lastOpenedSortDate() const { return body_->facts.lastOpened.date().value_or(distantPast()); }

void DiskFileRow::setBytes(std::int64_t bytes) {
    own().facts.bytes = bytes;
    composeAccessibilityLabel();
}

void DiskFileRow::setSizeIsUnknown(bool unknown) {
    own().facts.sizeIsUnknown = unknown;
    composeAccessibilityLabel();
}

void DiskFileRow::setReason(std::optional<std::string> reason) {
    Body& body = own();
    body.facts.reason = std::move(reason);
    body.sortReason = body.facts.reason ? searchFolded(*body.facts.reason) : std::string();
    composeAccessibilityLabel();
}

void DiskFileRow::setIsFolder(bool isFolder) {
    if (isFolder != body_->facts.isFolder) own().facts.isFolder = isFolder;
}

void DiskFileRow::setReasonIsOnTheHeading(bool onHeading) {
    if (onHeading != body_->reasonIsOnTheHeading) own().reasonIsOnTheHeading = onHeading;
}

void DiskFileRow::composeAccessibilityLabel() {
    Body& body = own();
    const Fields& facts = body.facts;
    std::string label = facts.name;
    if (facts.reason) label += ", " + *facts.reason;
    label += ", ";
    label += facts.sizeIsUnknown ? std::string("size not measured")
                                 : diskByteFormatter().string(std::max<std::int64_t>(facts.bytes, 0));
    body.accessibilityLabel = std::move(label);
}

}  // namespace vantry
