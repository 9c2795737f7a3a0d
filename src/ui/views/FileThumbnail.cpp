#include "ui/views/FileThumbnail.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/FileTypeIcon.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>

namespace vantry {

namespace {

constexpr qreal kIconMargin = 8;

}  // namespace

FileThumbnail::FileThumbnail(std::string path, qreal points, std::optional<ContentMode> contentMode, Color background,
                             QWidget* parent, ThumbnailStore* store)
    : QWidget(parent),
      store_(store ? *store : ThumbnailStore::shared()),
      path_(std::move(path)),
      points_(points),
      contentMode_(contentMode),
      background_(background) {
    hideFromAccessibility(this);
    refresh();
}

void FileThumbnail::setPath(std::string path) {
    path_ = std::move(path);
    refresh();
}

void FileThumbnail::setFolder(bool folder) {
    if (folder == folder_) return;
    folder_ = folder;
    ask_.reset();  // the type icon is made again with the path's next ask
    refresh();
}

void FileThumbnail::setPoints(qreal points) {
    points_ = points;
    refresh();
}

qreal FileThumbnail::requestedPixels() const {
    return points_ * devicePixelRatioF();
}

void FileThumbnail::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();  // the screen, and with it the scale, may differ now
}

void FileThumbnail::display(const ThumbnailStore::Thumbnail& thumbnail) {
    thumbnail_ = thumbnail;
    update();
    if (onResolved_) onResolved_(thumbnail.isIcon);
}

void FileThumbnail::refresh() {
    const qreal requested = requestedPixels();
    Ask ask{path_, pixelBucket(requested)};
    if (ask_ == ask) return;
    if (!ask_ || ask_->path != path_) {
        const auto slash = path_.rfind('/');
        typeIcon_ = FileTypeIcon::image(slash == std::string::npos ? path_ : path_.substr(slash + 1), folder_);
    }
    ask_ = ask;
    if (auto cached = store_.cachedThumbnail(path_, requested)) {
        display(*cached);
    } else {
        thumbnail_ = ThumbnailStore::iconThumbnail();
        update();
    }
    // `this` is the context: a load that ends after the tile is gone answers no one.
    store_.thumbnail(path_, requested, false, this, [this, ask](const ThumbnailStore::Thumbnail& thumbnail) {
        if (ask_ == ask) display(thumbnail);
    });
}

void FileThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF tile = rect();
    painter.fillRect(tile, qcolor(background_, KitEnvironment::of(this)));
    if (!thumbnail_) return;
    painter.setClipRect(tile);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool icon = thumbnail_->isIcon;
    const ContentMode mode = contentMode_.value_or(icon ? ContentMode::fit : ContentMode::fill);
    const QRectF box = icon ? tile.adjusted(kIconMargin, kIconMargin, -kIconMargin, -kIconMargin) : tile;
    if (box.isEmpty()) return;
    if (icon) {
        // Icons draw square whatever the mode, and in the ink of the scheme when one-colour.
        SymbolImage::paintIcon(painter, box, typeIcon_, qcolor(tokens::inkBody, KitEnvironment::of(this)));
        return;
    }
    const QSizeF size = QSizeF(thumbnail_->image.size())
                            .scaled(box.size(), mode == ContentMode::fit ? Qt::KeepAspectRatio
                                                                         : Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter.drawImage(target, thumbnail_->image);
}

}  // namespace vantry
