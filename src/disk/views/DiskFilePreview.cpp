#include "disk/views/DiskFilePreview.h"

#include "ui/services/ThumbnailStore.h"
#include "ui/views/FileThumbnail.h"

#include <QVBoxLayout>

namespace vantry {

DiskFilePreview::DiskFilePreview(DiskFileRow row, std::vector<std::string> neighbours, Color background,
                                 QWidget* parent, ThumbnailStore* store)
    : QWidget(parent),
      row_(std::move(row)),
      neighbours_(std::move(neighbours)),
      store_(store ? *store : ThumbnailStore::shared()),
      thumbnail_(new FileThumbnail(row_.path(), kEdge, FileThumbnail::ContentMode::fit, background, nullptr,
                                   &store_)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(thumbnail_);
}

void DiskFilePreview::setRow(DiskFileRow row, std::vector<std::string> neighbours) {
    const bool moved = row.path() != row_.path();
    row_ = std::move(row);
    neighbours_ = std::move(neighbours);
    if (!moved) return;
    thumbnail_->setPath(row_.path());
    arrived_ = false;
    if (isVisible()) arrive();
}

void DiskFilePreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!arrived_) arrive();
}

void DiskFilePreview::arrive() {
    arrived_ = true;
    if (!neighbours_.empty()) store_.warm(neighbours_, devicePixelRatioF() * kNeighbourEdge);
}

}  // namespace vantry
