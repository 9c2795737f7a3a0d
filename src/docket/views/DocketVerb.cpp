#include "docket/views/DocketVerb.h"

#include "docket/views/DocketFont.h"
#include "ui/DesignTokens.h"
#include "ui/services/HoldToCommit.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/HoldGesture.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"

#include <QAccessibleActionInterface>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

// How far a label may shrink before it is cut.
constexpr double kLeastScale = 0.85;

}  // namespace

namespace {
constexpr double kGlyphSize = 12;
constexpr double kSpacing = 6;

QColor verbAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}
}  // namespace

DocketVerb::DocketVerb(QString label, std::optional<QString> holdingLabel, bool holds, DocketVerbTone tone,
                       std::optional<std::string> glyph, std::function<void()> action, QWidget* parent)
    : QWidget(parent),
      HoldingControl(this, [this] { run(); }),
      label_(std::move(label)),
      holdingLabel_(std::move(holdingLabel)),
      holds_(holds),
      tone_(tone),
      glyph_(std::move(glyph)),
      action_(std::move(action)),
      hover_(new MotionScope(tokens::hoverEase, 0, this)) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setAccessibleName(label_);
    if (tone_ != DocketVerbTone::reporting) setCursor(Qt::PointingHandCursor);
    if (this->holds()) {
        capturePresses();
        setAccessibleDescription(HoldGesture::description());
    }
    connect(gesture_, &HoldGesture::holdingChanged, this, &DocketVerb::holdingChanged);
    connect(hover_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

DocketVerb::~DocketVerb() = default;

void DocketVerb::setAccent(WidgetTone tone, WidgetGround ground) {
    accentTone_ = tone;
    ground_ = ground;
    update();
}

QString DocketVerb::shownLabel() const {
    return hold().holding() && holdingLabel_ ? *holdingLabel_ : label_;
}

QFont DocketVerb::labelFont() const {
    return DocketFont::font(tone_ == DocketVerbTone::reporting ? DocketFont::verbReporting : DocketFont::verb,
                            KitEnvironment::of(this));
}

QColor DocketVerb::foreground() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    switch (tone_) {
        case DocketVerbTone::offer: return toQColor(environment.color(toneColor(accentTone_, ground_)));
        // Dark on the accent in both schemes.
        case DocketVerbTone::live: return toQColor(environment.color("widget-ink-deep"));
        case DocketVerbTone::reporting:
            return ground_ == WidgetGround::ink ? toQColor(environment.color(ColorToken("widget-ink-body", 0.55)))
                                                : toQColor(environment.color(ColorToken("widget-ink", 0.62)));
    }
    return {};
}

QColor DocketVerb::groundColor() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QColor accent = toQColor(environment.color(toneColor(accentTone_, ground_)));
    const double hover = hover_->value();
    switch (tone_) {
        case DocketVerbTone::offer: return verbAlpha(accent, 0.1 + 0.07 * hover);
        case DocketVerbTone::live: {
            // Darkened by an eighth of black while the pointer is over it.
            const double keep = 1 - 0.12 * hover;
            return QColor::fromRgbF(static_cast<float>(accent.redF() * keep),
                                    static_cast<float>(accent.greenF() * keep),
                                    static_cast<float>(accent.blueF() * keep), accent.alphaF());
        }
        case DocketVerbTone::reporting: {
            const ColorName ink = ground_ == WidgetGround::ink ? ColorName("widget-ink-body") : ColorName("widget-ink");
            return toQColor(environment.color(ColorToken(ink, 0.05)));
        }
    }
    return {};
}

QColor DocketVerb::fillColor() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    switch (tone_) {
        case DocketVerbTone::offer:
            return verbAlpha(toQColor(environment.color(toneColor(accentTone_, ground_))), 0.45);
        case DocketVerbTone::live: return toQColor(environment.color(ColorToken("widget-ink-deep", 0.26)));
        case DocketVerbTone::reporting: return verbAlpha(foreground(), 0.45);
    }
    return {};
}

QSize DocketVerb::sizeHint() const {
    double content = QFontMetricsF(labelFont()).horizontalAdvance(shownLabel());
    if (glyph_) content += kGlyphSize + kSpacing;
    return {static_cast<int>(std::ceil(content + 2 * kPadding)), static_cast<int>(kHeight)};
}

QSize DocketVerb::minimumSizeHint() const {
    return {static_cast<int>(2 * kPadding + 12), static_cast<int>(kHeight)};
}

QAccessible::Role DocketVerb::accessibleRole() const {
    return tone_ == DocketVerbTone::reporting ? QAccessible::StaticText : QAccessible::Button;
}

QStringList DocketVerb::accessibleActionNames() const {
    if (tone_ == DocketVerbTone::reporting) return {};
    return {QAccessibleActionInterface::pressAction()};
}

void DocketVerb::doAccessibleAction(const QString& action) {
    if (tone_ == DocketVerbTone::reporting || action != QAccessibleActionInterface::pressAction()) return;
    // Assistive technology's press acts at once, without a hold.
    gesture_->runNow();
}

void DocketVerb::run() {
    const std::function<void()> action = action_;  // the action may remove this verb
    if (action) action();
}

void DocketVerb::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || tone_ == DocketVerbTone::reporting) {
        event->ignore();
        return;
    }
    // A press while one is latched (the button still down after acting) does nothing.
    gesture_->press(holds());
}

void DocketVerb::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A click ends over the verb; a hold ends wherever the pointer is by then.
    gesture_->release(rect().contains(event->position().toPoint()));
}

void DocketVerb::mouseMoveEvent(QMouseEvent*) {
    // The gesture reads the move; it goes no further up.
}

void DocketVerb::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    hover_->change(1, KitEnvironment::of(this).reduceMotion);
    QWidget::enterEvent(event);
}

void DocketVerb::leaveEvent(QEvent* event) {
    hovering_ = false;
    hover_->change(0, KitEnvironment::of(this).reduceMotion);
    QWidget::leaveEvent(event);
}

void DocketVerb::holdingChanged(bool) {
    updateGeometry();
    update();
}

void DocketVerb::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QPainterPath shape = ContinuousShape::roundedRect(box, kCornerRadius);
    painter.fillPath(shape, groundColor());
    if (holds() && drawnProgress() > 0) {
        painter.save();
        painter.setClipPath(shape);
        painter.fillRect(HoldGesture::swept(box, drawnProgress()), fillColor());
        painter.restore();
    }
    const QColor ink = foreground();
    // A narrow card keeps the words: the glyph goes first, then the label
    // shrinks a little; only then is it cut.
    const QString label = shownLabel();
    const double whole = QFontMetricsF(labelFont()).horizontalAdvance(label);
    const bool glyphFits = glyph_ && whole + kGlyphSize + kSpacing <= box.width() - 2 * kPadding;
    double x = box.left() + kPadding;
    if (glyph_ && glyphFits) {
        SymbolImage::paint(painter, QRectF(x, box.center().y() - kGlyphSize / 2, kGlyphSize, kGlyphSize), *glyph_,
                           ink);
        x += kGlyphSize + kSpacing;
    }
    const double room = std::max(box.right() - kPadding - x, 1.0);
    const QFont font = KitText::fitted(labelFont(), label, room, kLeastScale);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(x, box.top(), room, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     TextFit::line(label, font, room, TextCut::tail, this));
}

}  // namespace vantry
