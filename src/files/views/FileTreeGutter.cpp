#include "files/views/FileTreeGutter.h"

#include "files/views/TreeBranch.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>

namespace vantry {

FileTreeGutter::FileTreeGutter(int depth, bool continues, bool last, QWidget* parent)
    : QWidget(parent), depth_(depth), continues_(continues), last_(last) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hideFromAccessibility(this);
}

std::optional<QRectF> FileTreeGutter::stemRect() const {
    if (depth_ <= 1 || !continues_) return std::nullopt;
    return QRectF((depth_ - 2) * kLevel + 25, 0, 1, height());
}

QRectF FileTreeGutter::branchFrame() const {
    return QRectF((depth_ - 1) * kLevel + 25, 0, kBranchWidth, height());
}

void FileTreeGutter::paintEvent(QPaintEvent*) {
    const QColor separator = qcolor(tokens::hairline, KitEnvironment::of(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (auto stem = stemRect()) painter.fillRect(*stem, separator);
    QPen pen(separator, 1);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(TreeBranch{last_, kCorner}.path(branchFrame()));
}

}  // namespace vantry
