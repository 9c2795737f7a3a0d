#include "ui/views/FocusRing.h"

#include "ui/FocusRingInk.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QVariant>

#include <algorithm>

namespace vantry {

namespace {

constexpr const char* kRadiusProperty = "vantry.focusRadius";
constexpr const char* kInsetProperty = "vantry.focusInset";
constexpr const char* kRingName = "vantry.focusRing";
constexpr const char* kGroundsProperty = "vantry.focusGrounds";

// The grounds the ring crosses: what the nearest surface around says, else
// the ground the control stands on.
std::vector<Rgba> groundsAround(const QWidget* control, const ViewEnvironment& environment) {
    for (const QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
        const QVariant said = up->property(kGroundsProperty);
        if (!said.isValid()) continue;
        std::vector<Rgba> grounds;
        for (const QVariant& each : said.toList()) {
            const QVariantList c = each.toList();
            if (c.size() == 4) grounds.push_back({c[0].toDouble(), c[1].toDouble(), c[2].toDouble(), c[3].toDouble()});
        }
        if (!grounds.empty()) return grounds;
    }
    return {environment.ground()};
}

QPointer<FocusRing> shownRing;
bool ringsShow = false;

// A viewport cuts what lies in it; other widgets let a ring run past their edge.
bool cuts(const QWidget* widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget;
}

void refreshSoon() {
    static bool pending = false;
    if (pending) return;
    pending = true;
    QTimer::singleShot(0, qApp, [] {
        pending = false;
        FocusRing::refreshFocus();
    });
}

}  // namespace

FocusRing::FocusRing(QWidget* window) : QWidget(window) {
    setObjectName(QString::fromLatin1(kRingName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hideFromAccessibility(this);
    hide();
}

void FocusRing::setGrounds(QWidget* surface, std::vector<Rgba> grounds) {
    QVariantList values;
    for (const Rgba& ground : grounds)
        values.append(QVariant(QVariantList{ground.red, ground.green, ground.blue, ground.alpha}));
    surface->setProperty(kGroundsProperty, values);
}

void FocusRing::setShape(QWidget* control, qreal radius, QMargins inset) {
    control->setProperty(kRadiusProperty, radius);
    control->setProperty(kInsetProperty, QVariant::fromValue(inset));
}

FocusRing* FocusRing::of(QWidget* window) {
    if (!window) return nullptr;
    window = window->window();
    if (auto* ring = window->findChild<FocusRing*>(QString::fromLatin1(kRingName), Qt::FindDirectChildrenOnly)) return ring;
    return new FocusRing(window);
}

void FocusRing::setShowing(bool showing) {
    if (showing == ringsShow) return;
    ringsShow = showing;
    refreshFocus();
}

bool FocusRing::showing() { return ringsShow; }

QWidget* FocusRing::ringed() { return shownRing && shownRing->isVisible() ? shownRing->target() : nullptr; }

void FocusRing::refreshFocus() {
    QWidget* focus = QApplication::focusWidget();
    const bool shows = focus && ringsShow && focus->isVisible() && !focus->isWindow();
    FocusRing* ring = shows ? of(focus) : nullptr;
    if (shownRing && shownRing != ring) {
        shownRing->ring(nullptr);
    }
    shownRing = ring;
    if (ring) ring->ring(focus);
}

void FocusRing::followChange(QObject* watched) {
    if (!shownRing || !shownRing->target() || watched == shownRing || !watched->isWidgetType()) return;
    const auto* widget = static_cast<QWidget*>(watched);
    QWidget* target = shownRing->target();
    if (widget == target || widget->isAncestorOf(target)) refreshSoon();
}

void FocusRing::ring(QWidget* target) {
    target_ = target;
    QWidget* window = parentWidget();
    if (!target || !window || target->window() != window || !target->isVisibleTo(window)) {
        hide();
        return;
    }
    const QVariant insetValue = target->property(kInsetProperty);
    const QMargins inset = insetValue.isValid() ? insetValue.value<QMargins>() : QMargins();
    const QRect box = QRect(target->mapTo(window, QPoint(0, 0)), target->size()) - inset;
    QRect room = window->rect();
    for (const QWidget* up = target->parentWidget(); up && up != window; up = up->parentWidget())
        if (cuts(up)) room &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    const int outset = kGap + kWidth;
    const QRect wanted = box.adjusted(-outset, -outset, outset, outset);
    // A ring with no room outside on a side runs inside the box there.
    const QRect placed = wanted & room;
    if (!(box & room).isValid() || placed.width() < 2 * kWidth + 2 || placed.height() < 2 * kWidth + 2) {
        hide();
        return;
    }
    const QVariant radiusValue = target->property(kRadiusProperty);
    const qreal radius = radiusValue.isValid() ? radiusValue.toReal() : kRadius;
    radius_ = std::min<qreal>(radius + outset, placed.height() / 2.0);
    setGeometry(placed);
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent*) {
    if (!target_) return;
    QWidget* around = target_->parentWidget() ? target_->parentWidget() : target_.data();
    const ViewEnvironment environment = KitEnvironment::of(around);
    const std::vector<Rgba> grounds = groundsAround(target_, environment);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = kWidth / 2.0;
    const QRectF stroke = QRectF(rect()).adjusted(half, half, -half, -half);
    painter.setPen(QPen(toQColor(focusRingInk(grounds, environment.colorScheme)), kWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ContinuousShape::roundedRect(stroke, std::max<qreal>(0, radius_ - half)));
}

}  // namespace vantry
