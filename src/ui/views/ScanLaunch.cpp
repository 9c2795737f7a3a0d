/*
 * Lays out a scan's starting page: a heading with its subheading, a subject picture, and a block
 * with the main button and a reassuring line, centred in the height. ScanLaunch builds the three
 * parts and passes new texts on to them, leaving the subject, the secondary widget and the action
 * as they were given. The heading decides by a key whether new words fade in, and the action block
 * sizes its wrapped text itself.
 */
#include "ui/views/ScanLaunch.h"
#include "ui/views/GraphicsEffects.h"

#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/DefaultActionShortcut.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PrimaryPillButton.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

constexpr AnimationSpec kHeadingSpring = AnimationSpec::spring(0.25, 1.0);

// Made without a parent; the layout it is added to gives it one.
KitText* centredText(const QString& text, const FontSpec& font, const Color& color) {
    auto* label = new KitText(text, font, color);
    label->setWraps(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

}  // namespace

ScanLaunchHeading::ScanLaunchHeading(const QString& heading, const QString& subheading,
                                     std::optional<QString> motionKey, QWidget* parent)
    : QWidget(parent),
      heading_(centredText(heading, FontSpec{24, FontWeight::bold}, tokens::inkLabel)),
      subheading_(centredText(subheading, FontSpec{13, FontWeight::regular}, tokens::inkBody)),
      key_(motionKey.value_or(heading)),
      fade_(new MotionScope(kHeadingSpring, 1, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(heading_);
    column->addWidget(subheading_);
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(1);
    // The effect is off at rest, so the heading is painted directly and not through an offscreen
    // picture. The handler below turns it on only while the value is under 1.
    effect->setEnabled(false);
    GraphicsEffects::attach(this, effect);
    connect(fade_, &MotionScope::valueChanged, this, [effect](double value) {
        effect->setOpacity(value);
        effect->setEnabled(value < 1);
    });
}

// The words are always replaced, but they fade in only when the key changes. With the key "found",
// going from "3 items" to "4 items" swaps the text quietly; without a key the heading itself is
// the key, so the same change fades.
void ScanLaunchHeading::setTexts(const QString& heading, const QString& subheading, std::optional<QString> motionKey) {
    const QString key = motionKey.value_or(heading);
    heading_->setText(heading);
    subheading_->setText(subheading);
    if (key == key_) return;
    key_ = key;
    // The new words come in from clear with the heading's spring.
    const bool reduce = KitEnvironment::of(this).reduceMotion || KitEnvironment::systemReduceMotion();
    // Goes to 0 without an animation first, so the change to 1 has the whole way to run even when
    // an earlier fade is still under way.
    fade_->changeWith(0, std::nullopt);
    fade_->change(1, reduce);
}

ScanLaunchActions::ScanLaunchActions(const QString& actionLabel, const QString& reassurance, QWidget* preface,
                                     QWidget* secondary, std::function<void()> action, QWidget* parent)
    : QWidget(parent),
      button_(new PrimaryPillButton(actionLabel, PrimaryPillStyle::Size::hero, tokens::brand2, tokens::white,
                                    std::nullopt, false, std::move(action))),
      defaultAction_(new DefaultActionShortcut(button_, true)),
      reassurance_(centredText(reassurance, FontSpec{12, FontWeight::regular}, tokens::inkMuted)),
      prefaceSlot_(new QWidget) {
    // Ties the shortcut's lifetime to this view through Qt's parent ownership.
    defaultAction_->setParent(this);
    // Sets the text's fixed width before the layouts below ask for its size.
    setReassurance(reassurance);
    auto* slotColumn = new QVBoxLayout(prefaceSlot_);
    slotColumn->setContentsMargins(0, 0, 0, 0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(prefaceSlot_, 0, Qt::AlignHCenter);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(button_, 0, Qt::AlignHCenter);
    if (secondary) buttons->addWidget(secondary, 0, Qt::AlignHCenter);
    column->addLayout(buttons);
    // Centred between stretches (not by alignment) so the column asks the
    // wrapped text its height for its width.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(reassurance_);
    centred->addStretch(1);
    column->addLayout(centred);
    // Comes after the slot has its layout, which setPreface adds the widget to.
    setPreface(preface);
}

void ScanLaunchActions::setActionLabel(const QString& actionLabel) {
    // An unchanged label causes no new layout. A changed one calls updateGeometry, because the
    // button's size hint depends on its text.
    if (button_->text() == actionLabel) return;
    button_->setText(actionLabel);
    button_->updateGeometry();
}

void ScanLaunchActions::setReassurance(const QString& reassurance) {
    reassurance_->setText(reassurance);
    // A fixed width lets the layout ask the wrapped height for it.
    reassurance_->setWraps(false);
    // Measured with wrapping off, so this is the width of the text unwrapped. A short text keeps
    // that width; a longer one is held at kReassuranceWidth and wraps. The text must be set before
    // measuring, and wrapping turned on again after it.
    const int natural = reassurance_->sizeHint().width();
    reassurance_->setWraps(true);
    reassurance_->setFixedWidth(std::min(natural, kReassuranceWidth));
}

void ScanLaunchActions::setPreface(QWidget* preface) {
    if (preface == preface_) return;
    // The old preface goes through ChildSwap and is not deleted here, since the call may come from
    // an event of that very widget.
    ChildSwap::retire(preface_);
    preface_ = preface;
    if (preface_) prefaceSlot_->layout()->addWidget(preface_);
    prefaceSlot_->setVisible(preface_ != nullptr);
}

// A null subject is replaced by an empty widget, so the column has its three rows either way and
// subject_ is not null after construction.
ScanLaunch::ScanLaunch(const Texts& texts, QWidget* subject, QWidget* secondary, std::function<void()> action,
                       QWidget* parent)
    : QWidget(parent),
      heading_(new ScanLaunchHeading(texts.heading, texts.subheading, texts.headingMotionKey)),
      subject_(subject ? subject : new QWidget),
      actions_(new ScanLaunchActions(texts.actionLabel, texts.reassurance, nullptr, secondary, std::move(action))) {
    layColumn(this, {kSidePadding, kSpacing, kMinimumGap},
              {{heading_, {}}, {subject_, Qt::AlignHCenter}, {actions_, Qt::AlignHCenter}});
}

// The host must not have a layout yet, since this installs one. The equal stretches at both ends
// share the spare height and so centre the rows. A row with an empty alignment fills the width
// between the side paddings; one with AlignHCenter keeps its own width in the middle.
void ScanLaunch::layColumn(QWidget* host, ColumnGaps gaps,
                           std::initializer_list<std::pair<QWidget*, Qt::Alignment>> rows) {
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(gaps.sidePadding, 0, gaps.sidePadding, 0);
    column->setSpacing(gaps.spacing);
    column->addStretch(1);
    column->addSpacing(gaps.minimumGap - gaps.spacing);
    for (const auto& [widget, alignment] : rows) column->addWidget(widget, 0, alignment);
    column->addSpacing(gaps.minimumGap - gaps.spacing);
    column->addStretch(1);
}

void ScanLaunch::setTexts(const Texts& texts) {
    // Whether this shows as a fade is left to the heading's key; the button and the reassurance
    // change at once.
    heading_->setTexts(texts.heading, texts.subheading, texts.headingMotionKey);
    actions_->setActionLabel(texts.actionLabel);
    actions_->setReassurance(texts.reassurance);
}

}  // namespace vantry
