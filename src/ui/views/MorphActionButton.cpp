/*
 * Drives a button's look from one number, the morph, which a motion scope moves between 0 at rest
 * and 1 while running. Each new value sets the spinner's opacity, asks the layout for a new size
 * and repaints the face, which reads what it draws back from the button. A press does not change
 * the state by itself; setRunning does.
 */
#include "ui/views/MorphActionButton.h"

#include "ui/AnimatedMotion.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionScope.h"
#include "ui/views/Spinner.h"
#include "ui/views/SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

constexpr VantryButtonStyle kCapsuleStyle{999, true, true, 0};

}  // namespace

// The button's label: capsule, symbol or spinner, and text, drawn at the
// morph's progress.
class MorphFace : public QWidget {
public:
    explicit MorphFace(MorphActionButton* button) : QWidget(button), button_(button) {}

    QSize sizeHint() const override { return button_->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        painter.fillPath(ContinuousShape::capsule(box), button_->capsuleColor());

        // A value outside 0 to 1 would give a meaningless opacity or slot width, so the face draws
        // from a clamped copy.
        const double m = std::clamp(button_->morph(), 0.0, 1.0);
        const QColor content = button_->contentColor();
        const qreal symbol = button_->symbolSide();
        // The slot's width follows the morph so that the text slides instead of jumping: a 12
        // pixel symbol and a 16 pixel spinner give 14 halfway.
        const qreal slot = symbol + (Spinner::side(Spinner::Size::mini) - symbol) * m;
        const qreal centreY = box.center().y();
        if (m < 1) {
            painter.setOpacity(1 - m);
            SymbolImage::paint(painter, QRectF(MorphActionButton::kPaddingX, centreY - symbol / 2, symbol, symbol),
                               button_->icon_, content);
        }
        const QFont font = button_->labelFont();
        const qreal x = MorphActionButton::kPaddingX + slot + MorphActionButton::kSpacing;
        const QRectF textBox(x, box.top(), box.width() - x, box.height());
        painter.setFont(font);
        painter.setPen(content);
        const QString rest = button_->label_;
        const QString running = button_->runningLabel_.value_or(rest);
        // An unchanged text is drawn once at full strength. Fading it against itself would dip
        // halfway, as two layers at 0.5 cover only 0.75.
        if (rest == running) {
            painter.setOpacity(1);
            painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, rest);
        } else {
            painter.setOpacity(1 - m);
            painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, rest);
            painter.setOpacity(m);
            painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, running);
        }
    }

    void resizeEvent(QResizeEvent*) override {
        const int side = Spinner::side(Spinner::Size::mini);
        button_->spinner_->setGeometry(static_cast<int>(MorphActionButton::kPaddingX), (height() - side) / 2, side,
                                       side);
    }

private:
    MorphActionButton* button_;
};

// The morph exists before the face is built because the size hint reads it, and the spinner before
// setProminent, which colours it.
MorphActionButton::MorphActionButton(const QString& label, std::optional<QString> runningLabel, std::string icon,
                                     const Color& tint, bool prominent, std::function<void()> action, QWidget* parent)
    : VantryButton(kCapsuleStyle, parent),
      label_(label),
      runningLabel_(std::move(runningLabel)),
      icon_(std::move(icon)),
      tint_(tint),
      prominent_(prominent),
      morph_(new MotionScope(AnimatedMotion::spring(MotionKind::standard), 0, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* face = new MorphFace(this);
    spinner_ = new Spinner(Spinner::Size::mini, face);
    spinner_->hide();
    setContent(face);
    connect(morph_, &MotionScope::valueChanged, this, [this, face](double value) {
        if (MotionEffect* effect = MotionEffect::on(spinner_)) effect->setLook({std::clamp(value, 0.0, 1.0), {}, 1});
        // On the way back to rest the spinner stays until its opacity is 0. The running check
        // keeps it from being hidden at the start of a run, where the value may also be 0.
        if (!running_ && value <= 0) spinner_->hide();
        updateGeometry();
        face->update();
    });
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    setProminent(prominent_);
    refreshText();
}

void MorphActionButton::setRunning(bool running) {
    if (running == running_) return;
    // Set before the morph moves: under Reduce Motion the value changes inside change(), and the
    // handler reads running_ to decide whether to hide the spinner.
    running_ = running;
    setEnabled(!running_);
    if (running_) {
        // Matched to the morph before showing, so the spinner comes in at the present opacity: 0
        // from rest, or 0.4 when a return to rest is reversed there.
        if (MotionEffect* effect = MotionEffect::on(spinner_)) effect->setLook({morph_->value(), {}, 1});
        spinner_->show();
    }
    morph_->change(running_ ? 1 : 0, KitEnvironment::of(this).reduceMotion);
    refreshText();
}

void MorphActionButton::setProminent(bool prominent) {
    prominent_ = prominent;
    spinner_->setTint(prominent_ ? Color(tokens::white) : tint_);
    spinner_->setTrack(prominent_ ? Color(tokens::white).opacity(0.25) : tint_.opacity(0.25));
    if (content()) content()->update();
}

QString MorphActionButton::shownLabel() const {
    return running_ && runningLabel_ ? *runningLabel_ : label_;
}

double MorphActionButton::morph() const {
    return morph_->value();
}

QColor MorphActionButton::capsuleColor() const {
    return qcolor(prominent_ ? tint_ : tint_.opacity(kQuietFill), KitEnvironment::of(this));
}

QColor MorphActionButton::contentColor() const {
    return prominent_ ? Qt::white : qcolor(tint_, KitEnvironment::of(this));
}

QFont MorphActionButton::labelFont() const {
    return KitText::fontFor(styleFont(TextStyle::subheadline, FontWeight::semibold), KitEnvironment::of(this));
}

qreal MorphActionButton::symbolSide() const {
    return KitText::fontFor(styleFont(TextStyle::caption, FontWeight::semibold), KitEnvironment::of(this)).pixelSize() +
           1;
}

// Must add up the same pieces the face lays out; with a text advance of 50 and a 12 pixel slot
// that is 16 + 12 + 4 + 50 = 82.
qreal MorphActionButton::widthFor(bool running) const {
    const QFontMetricsF metrics(labelFont());
    const QString text = running && runningLabel_ ? *runningLabel_ : label_;
    const qreal slot = running ? Spinner::side(Spinner::Size::mini) : symbolSide();
    return 2 * kPaddingX + slot + kSpacing + metrics.horizontalAdvance(text);
}

// The width is blended by the morph, so the button grows with its content: 82 at rest and 100
// running give 91 halfway. Fractions are rounded up, as a smaller hint could cut the label.
QSize MorphActionButton::sizeHint() const {
    const double m = morph();
    const qreal width = widthFor(false) + (widthFor(true) - widthFor(false)) * m;
    const qreal height = std::max<qreal>(QFontMetricsF(labelFont()).height(), symbolSide()) + 2 * kPaddingY;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

// Switches at once with the state, while the drawn labels may still be fading.
void MorphActionButton::refreshText() {
    setText(shownLabel());
    setAccessibleName(shownLabel());
}

}  // namespace vantry
