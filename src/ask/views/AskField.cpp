/*
 * Wraps a frameless QLineEdit in a painted rounded box with a mark before it. An event filter on
 * the edit turns focus changes into the border's animation and the onFocus_ call, while the edit's
 * own signals lead to textEdited and to submit_. Text from the owner comes in through setText(),
 * which emits no textEdited, so an owner can bind both directions without a loop. restyle() pushes
 * font and colours into the edit, whereas the box reads its colours at each paint.
 */
#include "ask/views/AskField.h"

#include "ask/AskText.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolGlyph.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace vantry {

AskField::AskField(const QString& prompt, bool focusOnAppear, QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      mark_(new SymbolGlyph("sparkle", 13, Color("violet-text"), this)),
      ring_(new MotionScope(AnimationSpec::easeOut(0.12), 0, this)),
      focusOnAppear_(focusOnAppear) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    row->addWidget(mark_, 0, Qt::AlignVCenter);
    row->addWidget(edit_, 1, Qt::AlignVCenter);
    edit_->setFrame(false);
    edit_->setPlaceholderText(prompt);
    edit_->setAccessibleName(prompt);
    // The painted border shows the focus already, so the system's ring on macOS is turned off.
    edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Focus and key events go to the edit and not to this widget, so they can only be seen through
    // a filter.
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textEdited, this, &AskField::textEdited);
    connect(edit_, &QLineEdit::returnPressed, this, &AskField::returnPressed);
    // Each step of the animation repaints the box, as paintEvent() mixes the border from the
    // ring's value.
    connect(ring_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    restyle();
}

void AskField::setText(const QString& text) {
    // QLineEdit::setText() moves the cursor to the end, so setting the same text again would pull
    // it away from someone typing in the middle.
    if (edit_->text() != text) edit_->setText(text);
}

QString AskField::text() const { return edit_->text(); }

void AskField::setFocusToken(int token) {
    // With the tokens 3, 3, 4 only the last moves the focus: the first has nothing to differ from
    // and the second is equal.
    const bool changed = token_ && *token_ != token;
    token_ = token;
    if (changed) edit_->setFocus(Qt::OtherFocusReason);
}

double AskField::focusMix() const { return ring_->value(); }

QSize AskField::sizeHint() const { return {320, kHeight}; }

void AskField::returnPressed() {
    // Only the copy handed on is trimmed; the edit keeps the text as typed.
    const std::string question = askTrimmed(edit_->text().toStdString());
    if (question.empty() || !submit_) return;
    submit_(QString::fromStdString(question));
}

bool AskField::eventFilter(QObject* watched, QEvent* event) {
    // Return asks, even where the window binds it to a default action.
    if (watched == edit_ && event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Accepting the override makes Qt deliver the key as an ordinary press, so the edit gets
        // it and emits returnPressed instead of a shortcut taking it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) event->accept();
    }
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool now = event->type() == QEvent::FocusIn;
        // Only a real change counts, so a repeated event neither restarts the ring nor calls
        // onFocus_ again.
        if (now != focused_) {
            focused_ = now;
            ring_->change(focused_ ? 1 : 0, KitEnvironment::of(this).reduceMotion);
            // The callback comes last, when focused() already answers true.
            if (focused_ && onFocus_) onFocus_();
        }
    }
    // The filter watches without swallowing, so the edit still handles its own focus events.
    return QWidget::eventFilter(watched, event);
}

bool AskField::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) restyle();
    return QWidget::event(event);
}

void AskField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hiding and showing the field again must not take the focus a second time.
    if (appeared_) return;
    appeared_ = true;
    if (focusOnAppear_) edit_->setFocus(Qt::OtherFocusReason);
}

void AskField::restyle() {
    const ViewEnvironment environment = KitEnvironment::of(this);
    edit_->setFont(kitFont(TextStyle::body, environment));
    // Starting from the edit's present palette leaves the roles not set here as they are.
    QPalette palette = edit_->palette();
    // The box is painted by this widget underneath the edit, so the edit's background has to let
    // it through.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, toQColor(environment.color(tokens::inkLabel)));
    palette.setColor(QPalette::PlaceholderText, toQColor(environment.color(tokens::inkMuted)));
    edit_->setPalette(palette);
}

void AskField::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    painter.fillPath(ContinuousShape::roundedRect(box, 14), toQColor(environment.color(tokens::surfaceCard)));
    const QColor rest = qcolor(Color("hairline"), environment);
    const QColor lit = qcolor(Color("violet").opacity(0.55), environment);
    const double mix = ring_->value();
    // Each channel moves in a straight line from rest to lit, alpha included: from an alpha of 0.1
    // to 0.55, a mix of 0.5 gives 0.325.
    const QColor border = QColor::fromRgbF(rest.redF() + (lit.redF() - rest.redF()) * mix,
                                           rest.greenF() + (lit.greenF() - rest.greenF()) * mix,
                                           rest.blueF() + (lit.blueF() - rest.blueF()) * mix,
                                           rest.alphaF() + (lit.alphaF() - rest.alphaF()) * mix);
    painter.strokePath(ContinuousShape::insetRoundedRect(box, 14, 1), QPen(border, 1));
}

}  // namespace vantry
