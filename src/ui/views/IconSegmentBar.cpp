#include "ui/views/IconSegmentBar.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/GlassBarSurface.h"
#include "ui/views/GlassPillSurface.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolImage.h"

#include <QAccessibleActionInterface>
#include <QPainter>

#include <cmath>

namespace vantry {

IconSegment::IconSegment(IconSegmentStrip* strip, int index, std::string symbol, const QString& title)
    : QAbstractButton(strip), strip_(strip), index_(index), symbol_(std::move(symbol)) {
    setToolTip(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, strip_, [this] { strip_->click(index_); });
}

bool IconSegment::isSelectedSegment() const {
    return strip_->selected() == index_;
}

QSize IconSegment::sizeHint() const {
    return {IconSegmentStrip::kSegmentWidth, IconSegmentStrip::kSegmentHeight};
}

QAccessible::State IconSegment::accessibleState(QAccessible::State state) const {
    state.checkable = true;
    state.checked = isSelectedSegment();
    state.selected = isSelectedSegment();
    return state;
}

QStringList IconSegment::accessibleActionNames() const {
    return {QAccessibleActionInterface::pressAction()};
}

void IconSegment::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction()) click();
}

bool IconSegment::hitButton(const QPoint& position) const {
    return ContinuousShape::capsule(QRectF(rect())).contains(QPointF(position) + QPointF(0.5, 0.5));
}

void IconSegment::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double side = scaledPixelSize(IconSegmentStrip::kSymbolSize, environment.textScale);
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(rect()).center());
    const Rgba ink =
        environment.color(tokens::white).opacity(strip_->whiteness(index_)).over(environment.color(tokens::inkBody));
    SymbolImage::paint(painter, box, symbol_, toQColor(ink));
}

IconSegmentStrip::IconSegmentStrip(const QString& label, std::vector<Segment> segments, int selected, const Color& tint,
                                   std::function<void(int)> pick, QWidget* parent)
    : QWidget(parent),
      segmentsInfo_(std::move(segments)),
      selected_(selected),
      tint_(tint),
      pick_(std::move(pick)),
      thumb_(new MotionScope(tokens::snapSpring, std::max(selected, 0), this)) {
    AccessibleControl::installFactory();
    setAccessibleName(label);
    for (int i = 0; i < static_cast<int>(segmentsInfo_.size()); ++i) {
        auto* button = new IconSegment(this, i, segmentsInfo_[static_cast<std::size_t>(i)].symbol,
                                       segmentsInfo_[static_cast<std::size_t>(i)].title);
        button->move(segmentRect(i).topLeft().toPoint());
        buttons_.push_back(button);
    }
    setFixedSize(sizeHint());
    connect(thumb_, &MotionScope::valueChanged, this, [this] {
        update();
        for (IconSegment* button : buttons_) button->update();
    });
}

QSize IconSegmentStrip::sizeHint() const {
    const int count = static_cast<int>(segmentsInfo_.size());
    const int segments = count * kSegmentWidth + std::max(count - 1, 0) * kSpacing;
    return {segments + 2 * kPadding, kSegmentHeight + 2 * kPadding};
}

QRectF IconSegmentStrip::segmentRect(int index) {
    return {static_cast<double>(kPadding + index * (kSegmentWidth + kSpacing)), static_cast<double>(kPadding),
            static_cast<double>(kSegmentWidth), static_cast<double>(kSegmentHeight)};
}

QRectF IconSegmentStrip::thumbRect() const {
    if (selected_ < 0) return {};
    return segmentRect(0).translated(thumb_->value() * (kSegmentWidth + kSpacing), 0);
}

double IconSegmentStrip::whiteness(int index) const {
    if (selected_ < 0) return 0;
    return std::clamp(1 - std::abs(thumb_->value() - index), 0.0, 1.0);
}

void IconSegmentStrip::setSelected(int index) {
    if (index < 0 || index >= static_cast<int>(segmentsInfo_.size())) index = -1;
    if (index == selected_) return;
    const bool appears = selected_ < 0;
    selected_ = index;
    if (index >= 0) {
        // A thumb that was not there appears in place; one that was slides.
        if (appears) {
            thumb_->changeWith(index, std::nullopt);
        } else {
            thumb_->change(index, KitEnvironment::of(this).reduceMotion);
        }
    }
    update();
    for (IconSegment* button : buttons_) button->update();
}

void IconSegmentStrip::setTint(const Color& tint) {
    tint_ = tint;
    update();
}

void IconSegmentStrip::click(int index) {
    if (pick_) pick_(index);
}

QString IconSegmentStrip::accessibleValue() const {
    return selected_ >= 0 ? segmentsInfo_[static_cast<std::size_t>(selected_)].title : QString();
}

void IconSegmentStrip::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    GlassBarSurface::paint(painter, QRectF(rect()), environment);
    if (selected_ >= 0) GlassPillSurface::paint(painter, thumbRect(), true, tint_, environment);
}

}  // namespace vantry
