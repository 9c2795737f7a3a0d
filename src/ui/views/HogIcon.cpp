#include "ui/views/HogIcon.h"

#include "ui/views/MonoTile.h"
#include "ui/views/SystemArtwork.h"

#include <QPainter>

#include <sys/stat.h>

namespace vantry {

HogIcon::HogIcon(std::optional<std::string> path, QWidget* parent)
    : QWidget(parent), tile_(new MonoTile(kEdge, this)) {
    setFixedSize(kEdge, kEdge);
    setPath(std::move(path));
}

std::string HogIcon::enclosingBundle(const std::string& path) {
    const auto at = path.find(".app/");
    return at == std::string::npos ? path : path.substr(0, at + 4);
}

void HogIcon::setPath(std::optional<std::string> path) {
    shownPath_.reset();
    icon_ = QIcon();
    if (path && !path->empty()) {
        std::string target = enclosingBundle(*path);
        struct stat info {};
        if (::stat(target.c_str(), &info) == 0) {
            icon_ = SystemArtwork::iconForFile(target);
            shownPath_ = std::move(target);
        }
    }
    tile_->setVisible(!shownPath_);
    update();
}

void HogIcon::paintEvent(QPaintEvent*) {
    if (!shownPath_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    icon_.paint(&painter, rect(), Qt::AlignCenter);
}

}  // namespace vantry
