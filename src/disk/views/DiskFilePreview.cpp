#include "disk/views/DiskFilePreview.h"
#include "ui/views/GraphicsEffects.h"

#include "files/views/QuickLookPreview.h"
#include "ui/services/KitTimers.h"
#include "ui/services/ThumbnailStore.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/FileThumbnail.h"

#include <QGraphicsOpacityEffect>
#include <QStackedLayout>

namespace vantry {

namespace {

// The live layer before it is ready: an effect at 0 would skip its paint,
// and its first paint is how it knows it is ready.
constexpr double kUnseen = 0.01;

}  // namespace

DiskFilePreview::DiskFilePreview(DiskFileRow row, std::vector<std::string> neighbours, Color background,
                                 QWidget* parent, ThumbnailStore* store)
    : QWidget(parent),
      row_(std::move(row)),
      neighbours_(std::move(neighbours)),
      store_(store ? *store : ThumbnailStore::shared()),
      thumbnail_(new FileThumbnail(row_.path(), kEdge, FileThumbnail::ContentMode::fit, background, nullptr,
                                   &store_)) {
    auto* layers = new QStackedLayout(this);
    layers->setStackingMode(QStackedLayout::StackAll);
    layers->setContentsMargins(0, 0, 0, 0);
    thumbnail_->setFolder(row_.isFolder());
    layers->addWidget(thumbnail_);
    GraphicsEffects::attach(thumbnail_, new QGraphicsOpacityEffect(thumbnail_));
}

DiskFilePreview::~DiskFilePreview() {
    if (settling_) KitTimers::cancel(settling_);
}

void DiskFilePreview::setRow(DiskFileRow row, std::vector<std::string> neighbours) {
    const bool moved = row.path() != row_.path();
    row_ = std::move(row);
    neighbours_ = std::move(neighbours);
    if (!moved) return;
    thumbnail_->setFolder(row_.isFolder());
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
    setLiveReady(false);
    if (!neighbours_.empty()) store_.warm(neighbours_, devicePixelRatioF() * kNeighbourEdge);
    if (settling_) KitTimers::cancel(settling_);
    const std::string path = row_.path();
    settling_ = KitTimers::after(kSettle, this, [this, path] {
        settling_ = 0;
        if (path == row_.path()) settle(path);
    });
}

void DiskFilePreview::settle(const std::string& path) {
    // A fresh live layer per file: a late report from the last one cannot reach this one.
    ChildSwap::retire(live_);
    live_ = new QuickLookPreview(
        path,
        [this, path](bool ready) {
            if (path == row_.path()) setLiveReady(ready);
        },
        nullptr, &store_);
    GraphicsEffects::attach(live_, new QGraphicsOpacityEffect(live_));
    GraphicsEffects::owned<QGraphicsOpacityEffect>(live_)->setOpacity(liveReady_ ? 1 : kUnseen);
    auto* layers = static_cast<QStackedLayout*>(layout());
    layers->addWidget(live_);
    live_->raise();
}

void DiskFilePreview::setLiveReady(bool ready) {
    liveReady_ = ready;
    GraphicsEffects::owned<QGraphicsOpacityEffect>(thumbnail_)->setOpacity(ready ? 0 : 1);
    if (live_) GraphicsEffects::owned<QGraphicsOpacityEffect>(live_)->setOpacity(ready ? 1 : kUnseen);
}

}  // namespace vantry
