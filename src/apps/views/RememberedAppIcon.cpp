#include "apps/views/RememberedAppIcon.h"

#include "apps/views/AppIconArtwork.h"
#include "apps/views/AppIconImage.h"
#include "ui/DesignTokens.h"
#include "ui/views/IconTile.h"

#include <QHBoxLayout>
#include <QPainter>

#include <sys/stat.h>

#include <cmath>

namespace vantry {

RememberedAppIcon::RememberedAppIcon(std::optional<std::string> ledgerKey, double size, std::string fallbackSymbol,
                                     QWidget* parent)
    : QWidget(parent), size_(size) {
    const int edge = static_cast<int>(std::ceil(size_));
    setFixedSize(edge, edge);
    if (ledgerKey) {
        if (auto remembered = AppIconArtwork::rememberedIcon(*ledgerKey)) {
            shown_ = Shown::remembered;
            remembered_ = *remembered;
            return;
        }
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    struct stat status {};
    if (ledgerKey && ::stat(ledgerKey->c_str(), &status) == 0) {
        shown_ = Shown::live;
        layout->addWidget(new AppIconImage(*ledgerKey, size_, this));
        return;
    }
    layout->addWidget(new IconTile(std::move(fallbackSymbol), tokens::inkBody, tokens::surfaceFill, size_, this));
}

QSize RememberedAppIcon::sizeHint() const {
    const int edge = static_cast<int>(std::ceil(size_));
    return {edge, edge};
}

void RememberedAppIcon::paintEvent(QPaintEvent*) {
    if (shown_ != Shown::remembered) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    remembered_.paint(&painter, rect());
}

}  // namespace vantry
