#include "ui/views/PinnedSectionBand.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vantry {

PinnedSectionBand::PinnedSectionBand(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

ColorToken PinnedSectionBand::ruleColor(bool increaseContrast) {
    return increaseContrast ? tokens::inkSecondary : tokens::hairline;
}

void PinnedSectionBand::paint(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) {
    painter.fillRect(rect, toQColor(environment.color(tokens::surfaceCard)));
    painter.fillRect(QRectF(rect.left(), rect.bottom() - 1, rect.width(), 1),
                     toQColor(environment.color(ruleColor(environment.increaseContrast))));
}

void PinnedSectionBand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), KitEnvironment::of(this));
}

}  // namespace vantry
