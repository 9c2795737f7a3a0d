#include "apps/views/FootprintBlindSpotBanner.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

FootprintBlindSpotBanner::FootprintBlindSpotBanner(std::vector<std::string> places, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(new SymbolGlyph("eye.slash", 12, tokens::amberText, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new KitText(tr("These totals may be low"), styleFont(TextStyle::callout), tokens::inkLabel, this);
    message_ = new KitText(messageFor(places), styleFont(TextStyle::caption), tokens::inkBody, this);
    message_->setWraps(true);
    texts->addWidget(title_);
    texts->addWidget(message_);
    row->addLayout(texts, 1);
    row->addSpacing(12);
}

QString FootprintBlindSpotBanner::messageFor(const std::vector<std::string>& places) {
    QStringList named;
    for (std::size_t index = 0; index < places.size() && index < 3; ++index) {
        named << QString::fromStdString(places[index]);
    }
    return tr("Vantry couldn't read %1, so whatever is in there is not counted here.").arg(named.join(QStringLiteral(", ")));
}

void FootprintBlindSpotBanner::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = ContinuousShape::roundedRect(panel, 18);
    painter.fillPath(shape, qcolor(tokens::amberPanel, environment));
    painter.setPen(QPen(qcolor(tokens::amber.at(0.42), environment), 1));
    painter.drawPath(shape);
}

}  // namespace vantry
