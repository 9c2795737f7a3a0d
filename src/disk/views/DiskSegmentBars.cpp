#include "disk/views/DiskSegmentBars.h"

#include "base/CountWording.h"
#include "disk/views/DiskCategoryIcon.h"
#include "files/DiskFormat.h"
#include "ui/DesignTokens.h"
#include "ui/Palette.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChipFlow.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace vantry {

namespace {

QString figure(std::int64_t bytes) {
    return QString::fromStdString(diskByteFormatter().string(std::max<std::int64_t>(bytes, 0)));
}

Color colorOf(const SegmentColor& color) {
    if (!color.paletteName) return Color(tokens::inkLabel).opacity(color.opacity);
    const auto name = ColorName::find(*color.paletteName);
    return Color(name ? *name : ColorName("surface-fill")).opacity(color.opacity);
}

const Color kOutline = tokens::inkSecondary;

void strokeHatch(QPainter& painter, const QRectF& rect, const QPainterPath& clip, double spacing, double lineWidth,
                 const QColor& ink) {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setPen(QPen(ink, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(diagonalHatch(rect, spacing));
    painter.restore();
}

// A painted part of a bar: the bar itself or a legend swatch.
class Painted : public QWidget, public AccessibleControl {
public:
    using Paint = std::function<void(QPainter&, const QRectF&, const ViewEnvironment&)>;
    Painted(QSize hint, Paint paint, std::function<QString()> label = {}, std::function<QString()> value = {})
        : hint_(hint), paint_(std::move(paint)), label_(std::move(label)), value_(std::move(value)) {}

    QSize sizeHint() const override { return hint_; }
    QAccessible::Role accessibleRole() const override {
        return label_ ? QAccessible::Chart : QAccessible::NoRole;
    }
    QString accessibleLabel() const override { return label_ ? label_() : QString(); }
    QString accessibleValue() const override { return value_ ? value_() : QString(); }

    std::function<QString(QPointF)> tooltipAt;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip && tooltipAt) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QString tip = tooltipAt(help->pos());
            if (tip.isEmpty()) QToolTip::hideText();
            else QToolTip::showText(help->globalPos(), tip, this);
            return true;
        }
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint_(painter, QRectF(rect()), KitEnvironment::of(this));
    }

private:
    QSize hint_;
    Paint paint_;
    std::function<QString()> label_;
    std::function<QString()> value_;
};

// One entry of a legend, kept whole on its line: its marks, its figure and its label.
QWidget* legendItem(std::vector<QWidget*> marks, const QString& figureText, const FontSpec& figureFont,
                    const QString& label, const FontSpec& labelFont, int spacing) {
    auto* item = new QWidget;
    auto* line = new QHBoxLayout(item);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget* mark : marks) line->addWidget(mark, 0, Qt::AlignVCenter);
    if (!figureText.isEmpty()) line->addWidget(new KitText(figureText, figureFont, tokens::inkLabel), 0, Qt::AlignVCenter);
    line->addWidget(new KitText(label, labelFont, tokens::inkBody), 0, Qt::AlignVCenter);
    return item;
}

// A legend's entries side by side, going on to further lines where the page
// is too narrow for them, so a long legend never widens the page.
QWidget* legendFlow(const std::vector<QWidget*>& items, double spacing) {
    auto* legend = new QWidget;
    auto* flow = new ChipFlow(spacing, 6, legend);
    for (QWidget* item : items) flow->addWidget(item);
    return legend;
}

}  // namespace

QPainterPath diagonalHatch(const QRectF& rect, double spacing) {
    QPainterPath path;
    if (spacing <= 0 || rect.height() <= 0) return path;
    const double h = rect.height();
    for (double x = rect.left() - h; x <= rect.right(); x += spacing) {
        path.moveTo(x, rect.bottom());
        path.lineTo(x + h, rect.top());
    }
    return path;
}

std::vector<double> capacityBarWidths(const std::vector<std::int64_t>& bytes, std::int64_t total, double width) {
    const double t = static_cast<double>(std::max<std::int64_t>(total, 1));
    std::vector<double> widths;
    double sum = 0;
    for (std::int64_t b : bytes) {
        const double share = width * (static_cast<double>(b) / t);
        widths.push_back(std::max(b > 0 ? 3.0 : 0.0, share));
        sum += widths.back();
    }
    // The minimums must not push the row past its track.
    const double excess = sum - std::max(width, 0.0);
    if (excess > 0 && !widths.empty()) {
        auto widest = std::max_element(widths.begin(), widths.end());
        *widest = std::max(*widest - excess, std::min(*widest, 3.0));
    }
    return widths;
}

std::vector<double> coverageBarWidths(const std::vector<std::int64_t>& bytes, std::int64_t total, double width) {
    const double gaps = bytes.empty() ? 0 : static_cast<double>(bytes.size() - 1);
    double usable = width - 3 * gaps;
    if (usable <= 1) usable = 1;
    const double t = static_cast<double>(std::max<std::int64_t>(total, 1));
    std::vector<double> widths;
    for (std::int64_t b : bytes) widths.push_back(std::max(b > 0 ? 4.0 : 0.0, usable * (static_cast<double>(b) / t)));
    return widths;
}

QString spokenSegments(const std::vector<std::pair<std::int64_t, std::string>>& segments) {
    QStringList items;
    for (const auto& [bytes, label] : segments) items << figure(bytes) + QLatin1Char(' ') + QString::fromStdString(label);
    return items.join(QStringLiteral(", "));
}

QString lockedPlacesLine(int count) {
    return QString::fromStdString(formatCountMessage(
        QObject::tr("{count, plural, one {# place behind a permission, not measured} other {# places behind a "
                    "permission, not measured}}")
            .toStdString(),
        count));
}

// ---- CapacitySegmentBar

CapacitySegmentBar::CapacitySegmentBar(std::vector<DiskCapacitySegment> segments, std::int64_t total, double height,
                                       QWidget* parent)
    : QWidget(parent), segments_(std::move(segments)), total_(total) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new CardSurface(30);
    outer->addWidget(card);
    auto* column = card->contentLayout();
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* bar = new Painted(
        QSize(200, static_cast<int>(height)),
        [this](QPainter& painter, const QRectF& area, const ViewEnvironment& env) {
            const std::vector<QRectF> rects = segmentRects();
            if (rects.empty()) return;
            const double right = rects.back().right();
            if (right <= 0) return;
            const QRectF track(area.left(), area.top(), right, area.height());
            QPainterPath capsule;
            capsule.addRoundedRect(track, track.height() / 2, track.height() / 2);
            painter.fillPath(capsule, qcolor(tokens::surfaceFill, env));
            painter.save();
            painter.setClipPath(capsule);
            for (std::size_t i = 0; i < rects.size(); ++i) {
                painter.fillRect(rects[i], qcolor(colorOf(segments_[i].color), env));
                if (segments_[i].texture == SegmentTexture::hatched)
                    strokeHatch(painter, rects[i], capsule, 6, 1.5, qcolor(kOutline, env));
            }
            painter.restore();
            QPainterPath inner;
            inner.addRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), (track.height() - 1) / 2,
                                 (track.height() - 1) / 2);
            painter.setPen(QPen(qcolor(kOutline, env), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(inner);
        },
        [this] { return spokenSummary(); });
    bar->setFixedHeight(static_cast<int>(height));
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar_ = bar;
    column->addWidget(bar);

    std::vector<QWidget*> items;
    for (const DiskCapacitySegment& segment : segments_) {
        auto* swatch = new Painted(QSize(7, 7), [segment](QPainter& painter, const QRectF& area,
                                                          const ViewEnvironment& env) {
            QPainterPath circle;
            circle.addEllipse(area);
            painter.fillPath(circle, qcolor(colorOf(segment.color), env));
            if (segment.texture == SegmentTexture::hatched)
                strokeHatch(painter, area, circle, 2, 0.75, qcolor(kOutline, env));
            painter.setPen(QPen(qcolor(kOutline, env), 1));
            painter.drawEllipse(area.adjusted(0.5, 0.5, -0.5, -0.5));
        });
        swatch->setFixedSize(7, 7);
        items.push_back(legendItem({swatch}, figure(segment.bytes), FontSpec{13, FontWeight::semibold}.monospacedDigits(),
                                   QString::fromStdString(segment.label), FontSpec{13, FontWeight::regular}, 7));
    }
    column->addWidget(legendFlow(items, 20));
}

std::vector<QRectF> CapacitySegmentBar::segmentRects() const {
    std::vector<std::int64_t> bytes;
    for (const auto& segment : segments_) bytes.push_back(segment.bytes);
    const QRectF area(bar_ ? bar_->rect() : QRect());
    std::vector<QRectF> rects;
    double x = area.left();
    for (double w : capacityBarWidths(bytes, total_, area.width())) {
        rects.emplace_back(x, area.top(), w, area.height());
        x += w;
    }
    return rects;
}

QString CapacitySegmentBar::spokenSummary() const {
    std::vector<std::pair<std::int64_t, std::string>> items;
    for (const auto& segment : segments_) items.emplace_back(segment.bytes, segment.label);
    return spokenSegments(items);
}

// ---- CoverageSegmentBar

CoverageSegmentBar::CoverageSegmentBar(std::vector<CoverageSegment> segments, int lockedPlaces, std::int64_t total,
                                       QString summary, double height, QWidget* parent)
    : QWidget(parent),
      segments_(std::move(segments)),
      lockedPlaces_(lockedPlaces),
      total_(total),
      summary_(std::move(summary)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* bar = new Painted(
        QSize(200, static_cast<int>(height)),
        [this](QPainter& painter, const QRectF&, const ViewEnvironment& env) {
            const std::vector<QRectF> rects = segmentRects();
            for (std::size_t i = 0; i < rects.size(); ++i) {
                if (rects[i].width() <= 0) continue;
                QPainterPath shape;
                shape.addRoundedRect(rects[i], 7, 7);
                painter.fillPath(shape, qcolor(colorOf(segments_[i].color), env));
                if (segments_[i].texture == SegmentTexture::hatched)
                    strokeHatch(painter, rects[i], shape, 6, 1.5, qcolor(kOutline, env));
                QPainterPath inner;
                inner.addRoundedRect(rects[i].adjusted(0.5, 0.5, -0.5, -0.5), 6.5, 6.5);
                painter.setPen(QPen(qcolor(kOutline, env), 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(inner);
            }
        },
        [this] { return summary_; }, [this] { return spokenValue(); });
    bar->tooltipAt = [this](QPointF at) {
        const std::vector<QRectF> rects = segmentRects();
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (rects[i].contains(at))
                return QString::fromStdString(segments_[i].label) + QStringLiteral(" \u00b7 ") +
                       figure(segments_[i].bytes);
        }
        return QString();
    };
    bar->setFixedHeight(static_cast<int>(height));
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar_ = bar;
    column->addWidget(bar);

    std::vector<QWidget*> items;
    for (const CoverageSegment& segment : segments_) {
        auto* swatch = new Painted(QSize(9, 9), [segment](QPainter& painter, const QRectF& area,
                                                          const ViewEnvironment& env) {
            QPainterPath shape;
            shape.addRoundedRect(area, 2, 2);
            painter.fillPath(shape, qcolor(colorOf(segment.color), env));
            if (segment.texture == SegmentTexture::hatched)
                strokeHatch(painter, area, shape, 2, 0.75, qcolor(kOutline, env));
            QPainterPath inner;
            inner.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
            painter.setPen(QPen(qcolor(kOutline, env), 1));
            painter.drawPath(inner);
        });
        swatch->setFixedSize(9, 9);
        std::vector<QWidget*> marks;
        if (segment.category) marks.push_back(new DiskCategoryIcon(*segment.category, 13));
        marks.push_back(swatch);
        auto* item = legendItem(std::move(marks), figure(segment.bytes),
                                FontSpec{11, FontWeight::regular, FontDesign::monospaced},
                                QString::fromStdString(segment.label), FontSpec{11, FontWeight::regular}, 6);
        const QString tip =
            QString::fromStdString(segment.label) + QStringLiteral(" \u00b7 ") + figure(segment.bytes);
        for (QWidget* part : item->findChildren<QWidget*>()) part->setToolTip(tip);
        items.push_back(item);
    }
    if (lockedPlaces_ > 0) {
        const QString line = lockedPlacesLine(lockedPlaces_);
        auto* item = legendItem({new SymbolGlyph("lock.fill", 10, tokens::inkMuted)}, QString(), {}, line,
                                FontSpec{11, FontWeight::regular}, 6);
        for (auto* text : item->findChildren<KitText*>()) text->setToolTip(line);
        items.push_back(item);
    }
    column->addWidget(legendFlow(items, 12));
}

std::vector<QRectF> CoverageSegmentBar::segmentRects() const {
    std::vector<std::int64_t> bytes;
    for (const auto& segment : segments_) bytes.push_back(segment.bytes);
    const QRectF area(bar_ ? bar_->rect() : QRect());
    std::vector<QRectF> rects;
    double x = area.left();
    for (double w : coverageBarWidths(bytes, total_, area.width())) {
        rects.emplace_back(x, area.top(), w, area.height());
        x += w + 3;
    }
    return rects;
}

QString CoverageSegmentBar::spokenValue() const {
    std::vector<std::pair<std::int64_t, std::string>> items;
    for (const auto& segment : segments_) items.emplace_back(segment.bytes, segment.label);
    QString value = spokenSegments(items);
    if (lockedPlaces_ > 0) {
        if (!value.isEmpty()) value += QStringLiteral(", ");
        value += lockedPlacesLine(lockedPlaces_);
    }
    return value;
}

}  // namespace vantry
