/*
 * Draws a row of segments with a thumb under the selected one, and turns clicks, arrow keys and
 * assistive actions into requests for another segment. All of these go through pick, which drops
 * requests that can't be met and passes the rest to the callback. The selection doesn't change
 * there: the thumb moves only once setSelected is called. Painting, hit testing and the accessible
 * parts share the same segment rectangles, worked out from the labels and the font, so they agree.
 */
#include "ui/views/ModeStrip.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/ShadowPainter.h"

#include <QAccessibleActionInterface>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numeric>

namespace vantry {

namespace {

// The small control size: 20 high, segments padded 10 either side, 2 in from the track.
constexpr qreal kHeight = 20;
constexpr qreal kPadding = 10;
constexpr qreal kInset = 2;
constexpr qreal kTrackRadius = 6;
constexpr qreal kThumbRadius = 5;

}  // namespace

ModeStrip::ModeStrip(QString title, QStringList labels, int selected, bool busy, std::function<void(int)> select,
                     QWidget* parent)
    : QWidget(parent), labels_(std::move(labels)), selected_(selected), busy_(busy), select_(std::move(select)) {
    AccessibleControl::installFactory();
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
    setEnabled(!busy_);
    // The labels must be in place by now, since the size is summed from their widths.
    setFixedSize(sizeHint());
    // Only ever hidden here: showing a strip not yet placed would open a
    // window of its own (and close an open popup).
    if (labels_.size() < 2) hide();
}

// Doesn't run the callback, so it can be called from inside it without a loop. An index outside
// the labels leaves no thumb and an empty accessible value.
void ModeStrip::setSelected(int index) {
    selected_ = index;
    update();
}

void ModeStrip::setBusy(bool busy) {
    busy_ = busy;
    setEnabled(!busy_);
    update();
}

std::vector<qreal> ModeStrip::segmentWidths() const {
    const QFontMetricsF metrics(kitFont(TextStyle::subheadline, FontWeight::medium, KitEnvironment::of(this)));
    std::vector<qreal> widths;
    // Each text width is rounded up, so segments start on whole pixels: a label of 41.3 gets 42 +
    // 20 = 62.
    for (const QString& label : labels_) widths.push_back(std::ceil(metrics.horizontalAdvance(label)) + 2 * kPadding);
    return widths;
}

QSize ModeStrip::sizeHint() const {
    if (labels_.size() < 2) return {0, 0};
    const std::vector<qreal> widths = segmentWidths();
    const qreal total = std::accumulate(widths.begin(), widths.end(), 0.0) + 2 * kInset;
    return {static_cast<int>(std::ceil(total)), static_cast<int>(kHeight)};
}

// Adds up the widths before the segment: with widths of 62 and 50, the second starts at 2 + 62 =
// 64 and is 16 high. An index out of range gives an empty rectangle.
QRectF ModeStrip::segmentRect(int index) const {
    const std::vector<qreal> widths = segmentWidths();
    qreal x = kInset;
    for (int i = 0; i < index && i < static_cast<int>(widths.size()); ++i) x += widths[static_cast<std::size_t>(i)];
    if (index < 0 || index >= static_cast<int>(widths.size())) return {};
    return {x, kInset, widths[static_cast<std::size_t>(index)], kHeight - 2 * kInset};
}

void ModeStrip::pick(int index) {
    // The busy state is tested here too, because doAccessibleAction calls this directly and not
    // through the input events that Qt withholds from a disabled widget. Choosing the current
    // segment again is no request.
    if (busy_ || index < 0 || index >= labels_.size() || index == selected_) return;
    if (select_) select_(index);
}

void ModeStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    for (int i = 0; i < labels_.size(); ++i) {
        // The place of release decides, and a release outside the segments picks nothing.
        if (segmentRect(i).contains(event->position())) pick(i);
    }
}

void ModeStrip::keyPressEvent(QKeyEvent* event) {
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
        // Steps past either end are turned down by pick, so the arrows stop there and don't wrap
        // round.
        case Qt::Key_Left: pick(selected_ + (rightToLeft ? 1 : -1)); break;
        case Qt::Key_Right: pick(selected_ + (rightToLeft ? -1 : 1)); break;
        default: QWidget::keyPressEvent(event);
    }
}

QString ModeStrip::accessibleValue() const {
    return selected_ >= 0 && selected_ < labels_.size() ? labels_[selected_] : QString();
}

QStringList ModeStrip::accessibleActionNames() const {
    return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
}

void ModeStrip::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::increaseAction()) pick(selected_ + 1);
    if (action == QAccessibleActionInterface::decreaseAction()) pick(selected_ - 1);
}

std::vector<AccessiblePart> ModeStrip::accessibleParts() const {
    std::vector<AccessiblePart> parts;
    if (labels_.size() < 2) return parts;
    for (int i = 0; i < labels_.size(); ++i) {
        parts.push_back({labels_[i], QAccessible::PageTab, segmentRect(i).toAlignedRect(), i == selected_});
    }
    return parts;
}

void ModeStrip::paintEvent(QPaintEvent*) {
    if (labels_.size() < 2) return;
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applies to everything painted after it, so a busy strip dims as a whole.
    painter.setOpacity(busy_ ? 0.5 : 1);
    painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), kTrackRadius),
                     toQColor(environment.color(tokens::surfaceFill)));
    if (selected_ >= 0 && selected_ < labels_.size()) {
        const QRectF thumb = segmentRect(selected_);
        // Painted before the thumb, which then covers the shadow's inner part.
        ShadowPainter::paint(painter, thumb, kThumbRadius,
                             Shadow{toQColor(environment.color(tokens::black.at(0.16))), 2, {0, 0.5}});
        painter.fillPath(ContinuousShape::roundedRect(thumb, kThumbRadius),
                         toQColor(environment.color(tokens::surfaceCard)));
    }
    painter.setFont(kitFont(TextStyle::subheadline, FontWeight::medium, environment));
    for (int i = 0; i < labels_.size(); ++i) {
        const QRectF segment = segmentRect(i);
        // A hairline between two segments that are not the thumb.
        if (i > 0 && i != selected_ && i - 1 != selected_) {
            // Centred on the shared edge and 10 high, with 5 free above and below. With 4 segments
            // and index 1 selected, only the edge between 2 and 3 gets one.
            painter.fillRect(QRectF(segment.left() - 0.5, 5, 1, kHeight - 10),
                             toQColor(environment.color(tokens::hairline)));
        }
        painter.setPen(toQColor(environment.color(i == selected_ ? tokens::inkLabel : tokens::inkBody)));
        painter.drawText(segment, Qt::AlignCenter, labels_[i]);
    }
}

}  // namespace vantry
