/*
 * Draws a horizontal meter and keeps two readings of its share: the fraction last set, which is
 * what gets spoken, and the moving share, which is what gets painted. Setting a fraction gives the
 * motion object a new target; its value changes ask for repaints, and each paint reads the share
 * reached so far. Colours and the Reduce Motion choice are looked up in the widget's environment
 * at the time of use.
 */
#include "ui/views/MeterBar.h"

#include "base/services/LocalizedText.h"
#include "ui/DesignTokens.h"
#include "ui/MeterShares.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

constexpr double kSoftening = 0.34;

}  // namespace

QString spokenPercentText(std::int64_t percent) {
    return QString::fromStdString(localizedText("%lld percent", {std::to_string(percent)}));
}

MeterBar::MeterBar(double fraction, const Color& color, const Color& track, double height,
                   std::optional<std::string> axLabel, QWidget* parent)
    : QWidget(parent),
      fraction_(fraction),
      color_(color),
      track_(track),
      height_(std::max(0.0, height)),
      axLabel_(std::move(axLabel)),
      fill_(new MotionScope(tokens::standardEase, MeterShares::filled(fraction), this)) {
    AccessibleControl::installFactory();
    // Without a label it is decoration.
    if (!axLabel_) hideFromAccessibility(this);
    // The widget takes whole pixels but the capsules keep the exact height: at 5.5 the widget is 6
    // high and the bar is painted 5.5 high.
    setFixedHeight(static_cast<int>(std::ceil(height_)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(fill_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

// The spoken value takes the new fraction at once, even while the fill is still on its way.
void MeterBar::setFraction(double fraction) {
    fraction_ = fraction;
    fill_->change(MeterShares::filled(fraction), KitEnvironment::of(this).reduceMotion);
    update();
}

double MeterBar::drawnShare() const { return fill_->value(); }

QSize MeterBar::sizeHint() const { return {120, static_cast<int>(std::ceil(height_))}; }

QString MeterBar::accessibleLabel() const { return QString::fromStdString(axLabel_.value_or("")); }

QString MeterBar::accessibleValue() const { return spokenPercentText(MeterShares::spokenPercent(fraction_)); }

void MeterBar::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, 0, width(), height_);
    painter.fillPath(ContinuousShape::capsule(bar), qcolor(track_, environment));
    const double share = drawnShare();
    if (share <= 0) return;
    const QRectF fill(0, 0, width() * share, height_);
    // The gradient spans the fill, not the whole bar, so the full colour sits at the fill's moving
    // end: at 200 wide and a share of 0.25 it ends at 50.
    QLinearGradient shade(fill.topLeft(), fill.topRight());
    shade.setColorAt(0, qcolor(color_.softened(kSoftening), environment));
    shade.setColorAt(1, qcolor(color_, environment));
    painter.fillPath(ContinuousShape::capsule(fill), shade);
}

}  // namespace vantry
