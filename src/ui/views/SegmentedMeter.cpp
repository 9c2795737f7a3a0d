#include "ui/views/SegmentedMeter.h"

#include "base/services/LocalizedText.h"
#include "ui/MeterShares.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MeterBar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace vantry {

SegmentedMeter::SegmentedMeter(std::vector<Segment> segments, double height, double cornerRadius, double gap,
                               std::optional<std::string> axLabel, QWidget* parent)
    : QWidget(parent),
      segments_(std::move(segments)),
      height_(std::max(0.0, height)),
      cornerRadius_(cornerRadius),
      gap_(gap),
      axLabel_(std::move(axLabel)) {
    AccessibleControl::installFactory();
    // Without a label it is decoration.
    if (!axLabel_) hideFromAccessibility(this);
    setFixedHeight(static_cast<int>(std::ceil(height_)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SegmentedMeter::setSegments(std::vector<Segment> segments) {
    segments_ = std::move(segments);
    update();
}

std::vector<double> SegmentedMeter::values() const {
    std::vector<double> values;
    values.reserve(segments_.size());
    for (const Segment& segment : segments_) values.push_back(segment.value);
    return values;
}

QString SegmentedMeter::spokenSummary(const std::vector<Segment>& segments) {
    std::vector<double> values;
    for (const Segment& segment : segments) values.push_back(segment.value);
    const double total = MeterShares::total(values);
    QStringList parts;
    for (const Segment& segment : segments) {
        if (!(segment.value > 0)) continue;
        const QString percent = spokenPercentText(MeterShares::segmentPercent(segment.value, total));
        parts << (segment.help ? QString::fromStdString(localizedText(segment.help->c_str())) + " " + percent : percent);
    }
    return parts.join(", ");
}

std::optional<std::size_t> SegmentedMeter::segmentAt(const QPointF& point) const {
    for (const MeterShares::Span& span : MeterShares::spans(values(), width(), gap_)) {
        if (point.x() >= span.x && point.x() < span.x + span.width) return span.index;
    }
    return std::nullopt;
}

QSize SegmentedMeter::sizeHint() const { return {160, static_cast<int>(std::ceil(height_))}; }

QString SegmentedMeter::accessibleLabel() const { return QString::fromStdString(axLabel_.value_or("")); }

bool SegmentedMeter::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto index = segmentAt(help->pos());
        if (index && segments_[*index].help) {
            QToolTip::showText(help->globalPos(),
                               QString::fromStdString(localizedText(segments_[*index].help->c_str())), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void SegmentedMeter::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, (height() - height_) / 2, width(), height_);
    painter.setClipPath(ContinuousShape::roundedRect(bar, cornerRadius_));
    for (const MeterShares::Span& span : MeterShares::spans(values(), width(), gap_)) {
        painter.fillRect(QRectF(span.x, bar.top(), span.width, bar.height()), qcolor(segments_[span.index].color, environment));
    }
}

}  // namespace vantry
