#include "disk/views/DiskGroupHeader.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace vantry {

DiskGroupHeader::DiskGroupHeader(const QString& title, const QString& stat, bool inCard, const Color& tone,
                                 QWidget* parent)
    : QWidget(parent),
      inCard_(inCard),
      title_(new KitText(title, FontSpec{13, FontWeight::semibold}, tone)),
      stat_(new KitText(stat, FontSpec{11, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(inCard ? 12 : 0, inCard ? 8 : 0, inCard ? 12 : 0, inCard ? 8 : 0);
    row->setSpacing(8);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addWidget(stat_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void DiskGroupHeader::paintEvent(QPaintEvent*) {
    if (!inCard_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(ground, qcolor(tokens::surfaceFill, KitEnvironment::of(this)));
}

}  // namespace vantry
