#include "overview/views/WidgetSegments.h"

#include "overview/WidgetSegmentsLayout.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetTextLayout.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include "overview/views/WidgetShapes.h"

#include <QPainter>
#include <QPointer>
#include <QWindow>

namespace vantry {

namespace {

using L = WidgetSegmentsLayout;

const QFont& labelFont() {
    return WidgetFont::custom({12.5, FontWeight::semibold});
}

// One segment as assistive technology reads it: its label and its value.
class SegmentAccessible : public QAccessibleInterface {
public:
    SegmentAccessible(WidgetSegments* bar, std::size_t index) : bar_(bar), index_(index) {}

    bool isValid() const override { return bar_ && index_ < bar_->parts().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return bar_ ? QAccessible::queryAccessibleInterface(bar_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return bar_->parts()[index_].label;
        if (t == QAccessible::Value) return bar_->parts()[index_].value;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRectF local = bar_->segmentRects()[index_];
        return QRect(bar_->mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!bar_ || !bar_->isVisible()) state.invisible = true;
        return state;
    }

private:
    QPointer<WidgetSegments> bar_;
    std::size_t index_;
};

// The bar: a container of its segments, with nothing to read of its own.
class SegmentsAccessible : public QAccessibleWidget {
public:
    explicit SegmentsAccessible(WidgetSegments* bar) : QAccessibleWidget(bar, QAccessible::Grouping) {}
    ~SegmentsAccessible() override {
        for (QAccessible::Id id : children_) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(bar()->parts().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        while (children_.size() <= static_cast<std::size_t>(index)) {
            children_.push_back(
                QAccessible::registerAccessibleInterface(new SegmentAccessible(bar(), children_.size())));
        }
        return QAccessible::accessibleInterface(children_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (QAccessible::accessibleInterface(children_[i]) == child) return static_cast<int>(i);
        }
        return -1;
    }
    QString text(QAccessible::Text) const override { return {}; }

private:
    WidgetSegments* bar() const { return static_cast<WidgetSegments*>(widget()); }
    mutable std::vector<QAccessible::Id> children_;
};

QAccessibleInterface* segmentsFactory(const QString&, QObject* object) {
    if (auto* bar = qobject_cast<WidgetSegments*>(object)) return new SegmentsAccessible(bar);
    return nullptr;
}

}  // namespace

WidgetSegments::WidgetSegments(std::vector<Part> parts, double remainder, QWidget* parent)
    : WidgetPart(true, parent, true),
      parts_(std::move(parts)),
      remainder_(remainder),
      blend_(new MotionScope(std::nullopt, 1, this)) {
    static const bool installed = [] {
        QAccessible::installFactory(segmentsFactory);
        return true;
    }();
    (void)installed;
    setMouseTracking(true);
    connect(blend_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

WidgetSegments::~WidgetSegments() = default;

QSizeF WidgetSegments::sizeFor(qreal width) const {
    return {width, L::kHeight};
}

std::vector<double> WidgetSegments::widthsFor(const std::optional<std::string>& hovered) const {
    std::vector<std::string> ids;
    std::vector<double> shares;
    for (const Part& part : parts_) {
        ids.push_back(part.id);
        shares.push_back(part.share);
    }
    return L::of(ids, shares, remainder_, hovered, box().width()).widths;
}

std::vector<QRectF> WidgetSegments::rectsFor(const std::vector<double>& widths) const {
    std::vector<QRectF> rects;
    const QRectF frame = box();
    qreal x = frame.left() + L::kPadding;
    for (double width : widths) {
        rects.emplace_back(x, frame.top() + L::kPadding, width, L::kHeight - 2 * L::kPadding);
        x += width + L::kGap;
    }
    return rects;
}

std::vector<QRectF> WidgetSegments::targetRects() const {
    return rectsFor(widthsFor(hovered_));
}

std::vector<QRectF> WidgetSegments::segmentRects() const {
    const std::vector<double> to = widthsFor(hovered_);
    if (from_.size() != to.size() || blend_->value() >= 1) return rectsFor(to);
    std::vector<double> now(to.size());
    const double t = blend_->value();
    for (std::size_t i = 0; i < to.size(); ++i) now[i] = from_[i] + (to[i] - from_[i]) * t;
    return rectsFor(now);
}

double WidgetSegments::labelOpacity(std::size_t index) const {
    if (index >= parts_.size()) return 0;
    const std::string& id = parts_[index].id;
    const double t = blend_->value();
    if (hovered_ && *hovered_ == id) return previous_ && *previous_ == id ? 1 : t;
    if (previous_ && *previous_ == id) return 1 - t;
    return 0;
}

void WidgetSegments::moveTo(const std::optional<std::string>& hovered, bool animated) {
    if (hovered == hovered_) return;
    std::vector<double> now;
    for (const QRectF& rect : segmentRects()) now.push_back(rect.width());
    from_ = now;
    previous_ = hovered_;
    hovered_ = hovered;
    blend_->changeWith(0, std::nullopt);
    blend_->changeWith(1, animated ? std::optional(tokens::snapSpring) : std::nullopt);
    update();
}

void WidgetSegments::setHovered(const std::optional<std::string>& id) {
    moveTo(id, !(environment().reduceMotion || KitEnvironment::systemReduceMotion()));
}

void WidgetSegments::hoverAt(QPointF point) {
    std::optional<std::string> under;
    const auto rects = segmentRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(point)) under = parts_[i].id;
    }
    if (under == hovered_) return;
    setHovered(under);
    emit hoveredChanged();
}

void WidgetSegments::mouseMoveEvent(QMouseEvent* event) {
    hoverAt(event->position());
}

void WidgetSegments::leaveEvent(QEvent*) {
    if (!hovered_) return;
    setHovered(std::nullopt);
    emit hoveredChanged();
}

void WidgetSegments::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    from_.clear();
}

void WidgetSegments::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const QRectF frame = box();
    WidgetShapes::fillRounded(painter, frame, L::kTrackRadius, color(WidgetInk::veil()));
    const auto rects = segmentRects();
    // Dark on the mid-tones in both schemes, whatever the card's own ink.
    const QColor labelInk = color(WidgetInk::named("widget-ink-deep"));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const QPainterPath shape = ContinuousShape::roundedRect(rects[i], L::kSegmentRadius);
        painter.fillPath(shape, color(WidgetInk::ofTone(parts_[i].tone)));
        const double shown = labelOpacity(i);
        if (shown <= 0) continue;
        // The label never wraps: what does not fit is cut at the segment's edge.
        painter.save();
        painter.setClipPath(shape);
        painter.setOpacity(painter.opacity() * shown);
        const WidgetTextLayout label(parts_[i].label, labelFont(), WidgetTextLayout::Lines::natural);
        const WidgetTextLayout value(parts_[i].value, WidgetFont::monoCaption(), WidgetTextLayout::Lines::natural);
        const qreal baseline = rects[i].center().y() + (label.ascent() - label.size(0).height() / 2);
        const qreal x = rects[i].left() + 13;
        painter.setPen(labelInk);
        label.paint(painter, {x, baseline - label.ascent()}, 0);
        QColor valueInk = labelInk;
        valueInk.setAlphaF(static_cast<float>(labelInk.alphaF() * 0.72));
        painter.setPen(valueInk);
        value.paint(painter, {x + label.size(0).width() + 8, baseline - value.ascent()}, 0);
        painter.restore();
    }
}

}  // namespace vantry
