/*
 * Draws a permission card whose texts and actions come from one Content value. The constructor
 * creates the text widgets once, with empty text where an optional is absent, and arranges them by
 * a layout that stays fixed. setContent then swaps content_ and updates those widgets in place.
 * The button callbacks look their action up in content_ at the press, so new content takes effect
 * without rewiring. placeButtons serves both paths and creates the secondary button once it is
 * first wanted.
 */
#include "app/views/PermissionBanner.h"

#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/PillButton.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

// Gives fill, border, accent and button colour in that order; only the warning tone has a button
// colour other than its accent. The return after the switch repeats the neutral colours for a
// value outside the enum.
PermissionBanner::ToneColors PermissionBanner::colorsOf(Tone tone) {
    switch (tone) {
        // The amber text colour is too light under a white caption in the dark scheme.
        case Tone::warning:
            return {tokens::amber.at(0.12), tokens::amberText2.at(0.25), tokens::amberText2, tokens::amberAction};
        case Tone::neutral: return {tokens::surfacePanel, tokens::hairline, tokens::teal, tokens::teal};
        case Tone::invitation: return {tokens::violetPanel, tokens::brand2.at(0.18), tokens::brand2, tokens::brand2};
    }
    return {tokens::surfacePanel, tokens::hairline, tokens::teal, tokens::teal};
}

PermissionBanner::PermissionBanner(Tone tone, Layout layout, Content content, QWidget* parent)
    : QWidget(parent), tone_(tone), layout_(layout), content_(std::move(content)) {
    AccessibleControl::installFactory();
    const ToneColors colors = colorsOf(tone_);
    const bool stacked = layout_ == Layout::stacked;

    title_ = new KitText(content_.title, stacked ? styleFont(TextStyle::body, FontWeight::bold) : FontSpec{14, FontWeight::semibold},
                         tokens::inkLabel, this);
    growsWithLines(title_);
    message_ = new KitText(content_.message, stacked ? styleFont(TextStyle::callout) : FontSpec{13},
                           stacked ? tokens::inkMuted : tokens::inkBody, this);
    growsWithLines(message_);
    // Parented at once: a parentless child shown here would flash up as a
    // window of its own and close an open popup.
    footnote_ = new KitText(content_.footnote.value_or(QString()), FontSpec{13}, tokens::inkBody, this);
    growsWithLines(footnote_);
    footnote_->setVisible(content_.footnote.has_value());
    command_ = new QLabel(content_.command.value_or(QString()), this);
    // Plain text keeps Qt from reading a command with markup characters in it as rich text.
    command_->setTextFormat(Qt::PlainText);
    command_->setFont(KitText::fontFor(FontSpec{12, FontWeight::regular, FontDesign::monospaced}, KitEnvironment::of(this)));
    command_->setWordWrap(true);
    command_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    command_->setAccessibleName(tr("Command for a terminal"));
    command_->setVisible(content_.command.has_value());

    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(8);
    primary_ = new PillButton(content_.primaryLabel, PillButton::Weight::filled, colors.action, false, [this] {
        if (content_.onPrimary) content_.onPrimary();
    }, this);
    buttons_->addWidget(primary_);
    // Needs buttons_ and primary_ in place, and runs before the stacked layout adds its stretch,
    // so the order is primary, secondary, stretch.
    placeButtons();

    icon_ = new SymbolGlyph(content_.icon, stacked ? pixelSize(TextStyle::title3) : 13, colors.accent);
    if (stacked) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        row->addWidget(icon_, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        column->addWidget(title_);
        column->addWidget(message_);
        column->addWidget(command_);
        column->addSpacing(2);
        // The stretch keeps the buttons at the leading edge. A secondary button created later goes
        // in at index 1, still ahead of it.
        buttons_->addStretch(1);
        column->addLayout(buttons_);
        column->addWidget(footnote_);
        row->addLayout(column, 1);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(8);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        // The symbol on a "surface-card" tile of 26.
        icon_->setBoxWidth(26);
        // paintEvent takes the tile from the icon's geometry, so the fixed size keeps it 26 by 26
        // however tall the texts make the row.
        icon_->setFixedSize(26, 26);
        row->addWidget(icon_);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(title_);
        texts->addWidget(message_);
        texts->addWidget(command_);
        row->addLayout(texts, 1);
        row->addSpacing(16);
        row->addLayout(buttons_);
        column->addLayout(row);
        column->addWidget(footnote_);
    }
}

// Brings the secondary button in line with content_, which has to be assigned first. A label
// without an action, or the reverse, counts as no secondary, and an existing button is then
// hidden, not deleted. A new one is made only when the label differs: going from "Recheck" to none
// and back to "Recheck" shows the same button again.
void PermissionBanner::placeButtons() {
    const bool wantsSecondary = content_.secondaryLabel.has_value() && content_.onSecondary;
    if (wantsSecondary && (!secondary_ || secondary_->captions().label != *content_.secondaryLabel)) {
        auto* replacement = new ActionButton({*content_.secondaryLabel, std::nullopt, tr("Unlocked"), tr("Still off")},
                                             PillButton::Weight::outlined, colorsOf(tone_).accent, false,
                                             [this]() -> QCoro::Task<ActionOutcome> {
                                                 // The action of the content shown when pressed.
                                                 ActionButton::Action action = content_.onSecondary;
                                                 if (!action) co_return ActionOutcome::failed;
                                                 // The local copy lives in the coroutine, so the
                                                 // callable outlasts a setContent that replaces
                                                 // content_ while the action is awaited.
                                                 co_return co_await action();
                                             },
                                             this);
        if (secondary_) {
            ChildSwap::replace(secondary_, replacement);
        } else {
            buttons_->insertWidget(1, replacement);
            secondary_ = replacement;
        }
    }
    if (secondary_) secondary_->setVisible(wantsSecondary);
}

void PermissionBanner::setContent(Content content) {
    // Has to be read before content_ is overwritten, since the fade depends on the change between
    // old and new.
    const bool hadFootnote = content_.footnote.has_value();
    content_ = std::move(content);
    title_->setText(content_.title);
    message_->setText(content_.message);
    primary_->setCaption(content_.primaryLabel);
    icon_->setSymbol(content_.icon);
    command_->setText(content_.command.value_or(QString()));
    command_->setVisible(content_.command.has_value());
    placeButtons();
    // An absent footnote leaves the old text in place, so the line that fades out is not blank.
    if (content_.footnote) footnote_->setText(*content_.footnote);
    const bool hasFootnote = content_.footnote.has_value();
    // Under Reduce Motion the footnote comes and goes at once.
    const std::optional<AnimationSpec> fade =
        KitEnvironment::of(this).reduceMotion ? std::nullopt : std::optional(tokens::standardEase);
    // When old and new content both have a footnote, or neither has, no branch runs and nothing
    // fades.
    if (hasFootnote != hadFootnote && !isVisible()) {
        footnote_->setVisible(hasFootnote);  // nothing on screen to fade
    } else if (hasFootnote && !hadFootnote) {
        MotionTransition::insert(footnote_, Transition::fade(), fade);
    } else if (!hasFootnote && hadFootnote) {
        MotionTransition::remove(footnote_, Transition::fade(), fade);
    }
    updateGeometry();
}

void PermissionBanner::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const ToneColors colors = colorsOf(tone_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset keeps the border, 1 wide, inside the widget: at a width of 100 the
    // path runs from 0.5 to 99.5 and its stroke from 0 to 100.
    const QPainterPath shape = ContinuousShape::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 30);
    painter.fillPath(shape, qcolor(colors.fill, environment));
    painter.setPen(QPen(qcolor(colors.border, environment), 1));
    painter.drawPath(shape);
    if (layout_ == Layout::inline_) {
        // Children paint after their parent, so the symbol lands on top of this tile.
        const QRectF tile(icon_->geometry());
        painter.fillPath(ContinuousShape::roundedRect(tile, 12), toQColor(environment.color(tokens::surfaceCard)));
    }
}

}  // namespace vantry
