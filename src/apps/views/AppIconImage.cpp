#include "apps/views/AppIconImage.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"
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
    // A theme's one-colour folder or file drawing takes the scheme's ink, so
    // it reads on the dark ground too; a coloured icon is drawn as it is.
    SymbolImage::paintIcon(painter, QRectF(rect()), icon_, qcolor(tokens::inkSecondary, KitEnvironment::of(this)));
}

}  // namespace vantry
