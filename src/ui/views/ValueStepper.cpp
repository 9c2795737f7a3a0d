#include "ui/views/ValueStepper.h"

#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitGradient.h"
#include "ui/views/KitText.h"
#include "ui/views/RollingDigits.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"
#include "ui/views/VantryButton.h"

#include <QAccessibleActionInterface>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

constexpr int kButtonSide = 30;
constexpr double kButtonRadius = 12;

// A minus or plus on a raised square tile.
class StepButton : public VantryButton {
public:
    StepButton(const char* symbol, QWidget* parent)
        : VantryButton({kButtonRadius, true, true, 0}, parent), symbol_(symbol) {
        setFixedSize(kButtonSide, kButtonSide);
        setText(std::string_view(symbol) == "plus" ? ValueStepper::tr("Increase") : ValueStepper::tr("Decrease"));
    }

protected:
    void paintLabel(QPainter& painter, const QRectF& rect) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ShadowPainter::paint(painter, rect, kButtonRadius, Shadow{QColor::fromRgbF(0, 0, 0, 0.12f), 1.5, {0, 1}});
        painter.fillPath(ContinuousShape::roundedRect(rect, kButtonRadius),
                         toQColor(environment.color(tokens::surfaceRaised)));
        const qreal side = KitText::fontFor(styleFont(TextStyle::body, FontWeight::bold), environment).pixelSize();
        SymbolImage::paint(painter, QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side),
                           symbol_, toQColor(environment.color(tokens::teal)));
    }

private:
    const char* symbol_;
};

}  // namespace

ValueStepper::ValueStepper(qint64 value, const QString& unit, std::optional<QString> helper,
                           std::function<void()> onDec, std::function<void()> onInc, QWidget* parent)
    : QWidget(parent),
      value_(value),
      unit_(unit),
      helper_(std::move(helper)),
      onDec_(std::move(onDec)),
      onInc_(std::move(onInc)),
      decrease_(new StepButton("minus", this)),
      increase_(new StepButton("plus", this)),
      digits_(new RollingDigits(this)) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPaddingX, kPaddingY, kPaddingX, kPaddingY);
    row->setSpacing(kSpacing);
    row->addWidget(decrease_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(increase_, 0, Qt::AlignVCenter);
    digits_->setText(valueText(), std::nullopt);
    connect(digits_, &RollingDigits::changed, this, qOverload<>(&QWidget::update));
    connect(decrease_, &QAbstractButton::clicked, this, [this] { step(onDec_); });
    connect(increase_, &QAbstractButton::clicked, this, [this] { step(onInc_); });
}

void ValueStepper::step(const std::function<void()>& action) {
    if (!action) return;
    const std::function<void()> run = action;  // the action may replace this stepper
    const MotionTransaction::Scope scope(
        KitEnvironment::systemReduceMotion() ? std::nullopt : std::optional<AnimationSpec>(tokens::quickSpring));
    run();
}

void ValueStepper::setValue(qint64 value) {
    value_ = value;
    digits_->setText(valueText(), KitEnvironment::of(this).reduceMotion ? std::nullopt : MotionTransaction::current());
    updateGeometry();
}

QString ValueStepper::valueText() const {
    return tr("%1 %2").arg(QString::number(value_), unit_);
}

bool ValueStepper::isRolling() const {
    return digits_->isRolling();
}

QFont ValueStepper::valueFont() const {
    return KitText::fontFor(styleFont(TextStyle::title, FontWeight::bold).monospacedDigits(), KitEnvironment::of(this));
}

QFont ValueStepper::helperFont() const {
    return KitText::fontFor(styleFont(TextStyle::subheadline), KitEnvironment::of(this));
}

QSize ValueStepper::sizeHint() const {
    const QFontMetricsF value(valueFont());
    qreal height = value.height();
    qreal width = value.horizontalAdvance(valueText());
    if (helper_) {
        const QFontMetricsF helper(helperFont());
        height += 1 + helper.height();
        width = std::max(width, helper.horizontalAdvance(*helper_));
    }
    height = std::max<qreal>(height, kButtonSide);
    return {static_cast<int>(std::ceil(width)) + 2 * (kButtonSide + kSpacing + kPaddingX),
            static_cast<int>(std::ceil(height)) + 2 * kPaddingY};
}

QSize ValueStepper::minimumSizeHint() const {
    return {2 * (kButtonSide + kSpacing + kPaddingX), sizeHint().height()};
}

QRectF ValueStepper::columnRect() const {
    const qreal left = decrease_->geometry().right() + 1 + kSpacing;
    const qreal right = increase_->geometry().left() - kSpacing;
    return QRectF(left, kPaddingY, std::max<qreal>(0, right - left), height() - 2 * kPaddingY);
}

QString ValueStepper::accessibleLabel() const {
    return helper_.value_or(tr("Value"));
}

QStringList ValueStepper::accessibleActionNames() const {
    return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
}

void ValueStepper::doAccessibleAction(const QString& action) {
    // Straight to the caller's action, without the spring of a click.
    std::function<void()> run;
    if (action == QAccessibleActionInterface::increaseAction()) run = onInc_;
    if (action == QAccessibleActionInterface::decreaseAction()) run = onDec_;
    if (run) run();
}

void ValueStepper::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel(rect());
    painter.fillPath(ContinuousShape::roundedRect(panel, kCornerRadius),
                     qgradient(tokens::tealGreenWash, panel, environment));

    const QRectF column = columnRect();
    const QFont value = valueFont();
    const qreal valueHeight = QFontMetricsF(value).height();
    const qreal helperHeight = helper_ ? 1 + QFontMetricsF(helperFont()).height() : 0;
    const qreal top = column.top() + (column.height() - valueHeight - helperHeight) / 2;
    digits_->paint(painter, QRectF(column.left(), top, column.width(), valueHeight), Qt::AlignHCenter, value,
                   toQColor(environment.color(tokens::inkLabel)));
    if (helper_) {
        painter.setFont(helperFont());
        painter.setPen(toQColor(environment.color(tokens::inkMuted)));
        painter.drawText(QRectF(column.left(), top + valueHeight + 1, column.width(), helperHeight - 1),
                         Qt::AlignCenter,
                         TextFit::line(*helper_, helperFont(), column.width(), TextCut::none, this));
    }
}

}  // namespace vantry
