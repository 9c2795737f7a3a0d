#include "ui/views/PrimaryPillButton.h"

#include "ui/ColorMath.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FocusRing.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PrimaryPillSurface.h"
#include "ui/views/SymbolImage.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace vantry {

namespace {

constexpr const char* kUnderlayName = "vantry.pillShadows";

}  // namespace

// The pill's glow and drop shadow, painted by a widget of their own that
// lies just under the pill in the pill's parent and reaches
// `PrimaryPillSurface::outset()` beyond it. A graphics effect would draw
// nothing inside a fading page (Qt cannot draw an effect within another),
// which left the pill blank until hovered.
class PillShadowLayer final : public QWidget {
public:
    explicit PillShadowLayer(PrimaryPillButton* pill) : pill_(pill) {
        setObjectName(QString::fromLatin1(kUnderlayName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hideFromAccessibility(this);
    }

    // Follows the pill: its parent, place, size, visibility and stacking.
    void follow() {
        if (!pill_) return;
        QWidget* parent = pill_->isWindow() ? nullptr : pill_->parentWidget();
        if (parentWidget() != parent) setParent(parent);
        if (!parent) {
            hide();
            return;
        }
        setGeometry(pill_->geometry().marginsAdded(PrimaryPillSurface::outset().toMargins()));
        setVisible(!pill_->isHidden());
        stackUnder(pill_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!pill_) return;
        const QRectF pill = QRectF(pill_->geometry()).translated(-QPointF(pos()));
        const double scale = pill_->drawnScale();
        const QPointF centre = pill.center();
        const QRectF drawn(centre.x() - pill.width() * scale / 2, centre.y() - pill.height() * scale / 2,
                           pill.width() * scale, pill.height() * scale);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        PrimaryPillSurface::paintShadows(painter, drawn, pill_->surfaceTint(), pill_->isEnabled(), pill_->isDown(),
                                         KitEnvironment::of(pill_));
    }

private:
    QPointer<PrimaryPillButton> pill_;
};


PrimaryPillButton::PrimaryPillButton(const QString& title, PrimaryPillStyle::Size size, const Color& tint,
                                     const Color& ink, std::optional<std::string> icon, bool fillsWidth,
                                     std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent),
      size_(size),
      tint_(tint),
      ink_(ink),
      icon_(std::move(icon)),
      fillsWidth_(fillsWidth),
      hover_(new MotionScope(tokens::hoverEase, 0, this)),
      scale_(new MotionScope(tokens::tapEase, 1, this)) {
    setText(title);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(fillsWidth_ ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    FocusRing::setShape(this, PrimaryPillStyle::metrics(size_).height / 2);
    connect(hover_, &MotionScope::valueChanged, this, &PrimaryPillButton::repaintAll);
    connect(scale_, &MotionScope::valueChanged, this, &PrimaryPillButton::repaintAll);
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

PrimaryPillButton::~PrimaryPillButton() {
    delete shadows_.data();
}

QWidget* PrimaryPillButton::shadowLayer() const {
    return shadows_.data();
}

void PrimaryPillButton::repaintAll() {
    update();
    if (shadows_) shadows_->update();
}

void PrimaryPillButton::followWithShadows() {
    if (!shadows_ && !isWindow() && parentWidget()) shadows_ = new PillShadowLayer(this);
    if (shadows_) shadows_->follow();
}

QFont PrimaryPillButton::titleFont() const {
    return KitText::fontFor(PrimaryPillStyle::font(size_), KitEnvironment::of(this));
}

qreal PrimaryPillButton::symbolSide() const {
    return KitText::fontFor({kSymbolSize, FontWeight::semibold}, KitEnvironment::of(this)).pixelSize() + 1;
}

qreal PrimaryPillButton::labelWidth() const {
    qreal width = QFontMetricsF(titleFont()).horizontalAdvance(text());
    if (icon_) width += symbolSide() + kSpacing;
    return width;
}

QSize PrimaryPillButton::sizeHint() const {
    const PrimaryPillStyle::Metrics metrics = PrimaryPillStyle::metrics(size_);
    return {static_cast<int>(std::ceil(labelWidth() + 2 * metrics.horizontalPadding)),
            static_cast<int>(metrics.height)};
}

QSize PrimaryPillButton::minimumSizeHint() const {
    return sizeHint();
}

double PrimaryPillButton::hoverAmount() const {
    return hover_->value();
}

double PrimaryPillButton::drawnScale() const {
    return scale_->value();
}

QColor PrimaryPillButton::surfaceTint() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const Rgba tint = environment.resolve(tint_);
    const double amount = isEnabled() ? hoverAmount() : 0;
    if (amount <= 0) return toQColor(tint);
    const Rgba shifted = shiftedHSB(tint, kHoverSaturation, kHoverBrightness);
    auto mix = [amount](double a, double b) { return a + (b - a) * amount; };
    return toQColor({mix(tint.red, shifted.red), mix(tint.green, shifted.green), mix(tint.blue, shifted.blue),
                     mix(tint.alpha, shifted.alpha)});
}

QColor PrimaryPillButton::foreground() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    return isEnabled() ? qcolor(ink_, environment) : toQColor(environment.color(tokens::inkMuted));
}

void PrimaryPillButton::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    hover_->changeWith(hovering_ ? 1 : 0, KitEnvironment::systemReduceMotion()
                                              ? std::nullopt
                                              : std::optional<AnimationSpec>(tokens::hoverEase));
}

void PrimaryPillButton::refreshPressed() {
    const bool pressed = isDown() && isEnabled();
    if (pressed == pressed_) return;
    pressed_ = pressed;
    const bool reduceMotion = KitEnvironment::of(this).reduceMotion;
    scale_->change(pressed_ && !reduceMotion ? kPressedScale : 1.0, reduceMotion);
    repaintAll();
}

bool PrimaryPillButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter: setHovering(true); break;
        case QEvent::HoverLeave: setHovering(false); break;
        case QEvent::EnabledChange:
        case QEvent::PaletteChange: repaintAll(); break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange: followWithShadows(); break;
        default:
            if (event->type() == KitEnvironment::changeEventType()) {
                updateGeometry();
                repaintAll();
            }
            break;
    }
    // A click may remove this button (a sheet closing at once).
    const QPointer<PrimaryPillButton> alive(this);
    const bool handled = QAbstractButton::event(event);
    if (alive) refreshPressed();
    return handled;
}

void PrimaryPillButton::paintLabel(QPainter& painter, const QRectF& rect, const QColor& foreground) {
    const QFont font = titleFont();
    qreal x = rect.center().x() - labelWidth() / 2;
    if (icon_) {
        const qreal side = symbolSide();
        SymbolImage::paint(painter, QRectF(x, rect.center().y() - side / 2, side, side), *icon_, foreground);
        x += side + kSpacing;
    }
    painter.setFont(font);
    painter.setPen(foreground);
    painter.drawText(QRectF(x, rect.top(), rect.right() - x, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void PrimaryPillButton::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill(rect());
    const double scale = drawnScale();
    painter.translate(pill.center());
    painter.scale(scale, scale);
    painter.translate(-pill.center());

    const bool enabled = isEnabled();
    const bool pressed = enabled && isDown();
    // The shadows lie outside the widget (drawn by the layer under it); here
    // only what lies inside the capsule.
    painter.save();
    painter.setClipPath(ContinuousShape::capsule(pill.translated(0, pressed ? 1 : 0)));
    PrimaryPillSurface::paint(painter, pill, surfaceTint(), enabled, pressed, environment);
    painter.restore();

    const PrimaryPillStyle::Metrics metrics = PrimaryPillStyle::metrics(size_);
    paintLabel(
        painter,
        pill.adjusted(metrics.horizontalPadding, 0, -metrics.horizontalPadding, 0).translated(0, pressed ? 1 : 0),
        foreground());
}

}  // namespace vantry
