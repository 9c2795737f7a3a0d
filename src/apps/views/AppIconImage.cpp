#include "apps/views/AppIconImage.h"

#include "ui/views/SystemArtwork.h"

#include <QPainter>

#include <cmath>

namespace vantry {

AppIconImage::AppIconImage(std::string path, double size, QWidget* parent)
    : QWidget(parent), path_(std::move(path)), size_(size) {
    const auto edge = static_cast<int>(std::ceil(size_));
    setFixedSize(edge, edge);
    icon_ = SystemArtwork::rasterImageOrFolder(SystemArtwork::Source::path(path_),
                                              SystemArtwork::Source::contentType("inode/directory"), size_);
}

QSize AppIconImage::sizeHint() const {
    const auto edge = static_cast<int>(std::ceil(size_));
    return {edge, edge};
}

void AppIconImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    icon_.paint(&painter, rect());
}

}  // namespace vantry
