#include "disk/views/DrivePicture.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>

#include <cmath>

namespace vantry {

VolumeIcon::DriveKind driveKind(VolumeRole role) {
    switch (role) {
        case VolumeRole::startup: return VolumeIcon::DriveKind::startup;
        case VolumeRole::internalDrive: return VolumeIcon::DriveKind::internalDrive;
        case VolumeRole::external: return VolumeIcon::DriveKind::external;
        case VolumeRole::removable: return VolumeIcon::DriveKind::removable;
    }
    return VolumeIcon::DriveKind::internalDrive;
}

DrivePicture::DrivePicture(const DiskVolume& volume, double edge, double opacity, QWidget* parent)
    : QWidget(parent), kind_(driveKind(volume.role)), mountPath_(volume.mountPath), edge_(edge), opacity_(opacity) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hideFromAccessibility(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
}

void DrivePicture::setEdge(double edge) {
    edge_ = edge;
    updateGeometry();
    update();
}

QSize DrivePicture::sizeHint() const {
    const int side = static_cast<int>(std::ceil(std::max(0.0, edge_)));
    return {side, side};
}

void DrivePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity_);
    const double side = std::min(width(), height());
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    // At a toolbar's size the drive is the kit's one-colour symbol in the
    // scheme's ink: a theme's full-colour drive scaled down is dark on dark.
    constexpr double kSmallestPicture = 24;
    if (side < kSmallestPicture) {
        const bool inside = kind_ == VolumeIcon::DriveKind::startup || kind_ == VolumeIcon::DriveKind::internalDrive;
        SymbolImage::paint(painter, box, inside ? "internaldrive" : "externaldrive",
                           qcolor(tokens::inkSecondary, KitEnvironment::of(this)));
        return;
    }
    const QIcon icon = VolumeIcon::image(kind_, mountPath_, side);
    const QPixmap drawn = icon.pixmap(QSize(static_cast<int>(side), static_cast<int>(side)), devicePixelRatioF());
    painter.drawPixmap(box, drawn, QRectF(QPointF(0, 0), QSizeF(drawn.size())));
}

}  // namespace vantry
