/*
 * Asks for confirmation in place and answers through two callbacks. Clicks and keys take one path:
 * a shortcut clicks its button, and the button's handler runs the callback. A table shared by all
 * strips maps a window to the strip that holds its keys; Show claims the window, Hide and
 * destruction release it. refreshKeys() derives the state of the shortcuts from visibility, that
 * claim and the focused widget, so it has to run after a change to any of them.
 */
#include "ui/views/InlineConfirm.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

#include <cmath>

namespace vantry {

namespace {

// The strip that holds the keys, per window.
QHash<const QWidget*, QPointer<InlineConfirm>>& claims() {
    static QHash<const QWidget*, QPointer<InlineConfirm>> table;
    return table;
}

bool isTextInput(const QWidget* widget) {
    if (!widget) return false;
    // The specific types come first because the last test is broader: a read-only line edit must
    // answer no here and not reach the input method attribute, which is there for other editors. A
    // spin box counts even when it is read-only.
    if (auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    if (qobject_cast<const QAbstractSpinBox*>(widget)) return true;
    return widget->testAttribute(Qt::WA_InputMethodEnabled);
}

// A button of the strip whose label is a line of text in its own weight and
// ink, optionally on a filled capsule. Under the stronger wash (pressed, or
// hovered under increased contrast) the ink may be a stronger one, so the
// caption still reads.
class StripButton : public VantryButton {
public:
    StripButton(const VantryButtonStyle& style, const QString& text, FontWeight weight, ColorToken ink,
                ColorToken strongInk, std::optional<ColorToken> capsule, QSize padding)
        : VantryButton(style), weight_(weight), ink_(ink), strongInk_(strongInk), capsule_(capsule), padding_(padding) {
        setText(text);
    }

    // Increased contrast alone selects the strong ink, hovered or not. The confirm button passes
    // white for both inks, so only Cancel changes.
    ColorToken inkNow() const { return isDown() || KitEnvironment::of(this).increaseContrast ? strongInk_ : ink_; }

    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 2 * padding_.width(),
                static_cast<int>(std::ceil(metrics.height())) + 2 * padding_.height()};
    }

protected:
    void paintLabel(QPainter& painter, const QRectF& rect) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        if (capsule_) painter.fillPath(ContinuousShape::capsule(rect), toQColor(environment.color(*capsule_)));
        painter.setFont(font());
        painter.setPen(toQColor(environment.color(inkNow())));
        painter.drawText(rect, Qt::AlignCenter, text());
    }

private:
    QFont font() const { return kitFont(TextStyle::callout, weight_, KitEnvironment::of(this)); }

    FontWeight weight_;
    ColorToken ink_;
    ColorToken strongInk_;
    std::optional<ColorToken> capsule_;
    QSize padding_;
};

}  // namespace

// The children are created without a parent; adding them to the layout installed on the strip
// makes it their owner. Either callback may be empty, and its button then does nothing.
InlineConfirm::InlineConfirm(const QString& text, const QString& confirmLabel, std::function<void()> onCancel,
                             std::function<void()> onConfirm, QWidget* parent)
    : QWidget(parent),
      onCancel_(std::move(onCancel)),
      onConfirm_(std::move(onConfirm)),
      text_(new KitText(text, styleFont(TextStyle::callout), tokens::amberText2)),
      cancel_(new StripButton({12, false, true, 2}, tr("Cancel"), FontWeight::semibold, tokens::inkMuted,
                              tokens::inkBody, std::nullopt, {8, 4})),
      confirm_(new StripButton({999, true, true, 0}, confirmLabel, FontWeight::bold, tokens::white, tokens::white,
                               tokens::amberAction, {12, 4})),
      returnKey_(new QShortcut(QKeySequence(Qt::Key_Return), this)),
      enterKey_(new QShortcut(QKeySequence(Qt::Key_Enter), this)),
      escapeKey_(EscapeShortcut::make(this, Qt::WindowShortcut)) {
    text_->setWraps(true);
    text_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    confirm_->setAccessibleName(confirmLabel);
    confirm_->setAccessibleDescription(tr("Confirms the destructive action."));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(kSpacing);
    row->addWidget(new SymbolGlyph("exclamationmark.triangle", pixelSize(TextStyle::callout), tokens::amberText2), 0,
                   Qt::AlignVCenter);
    row->addWidget(text_, 1, Qt::AlignVCenter);
    row->addSpacing(kSpacing);  // the flexible space of at least 8 (the layout adds its spacing once around it)
    row->addWidget(cancel_, 0, Qt::AlignVCenter);
    row->addWidget(confirm_, 0, Qt::AlignVCenter);

    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (onCancel_) onCancel_();
    });
    connect(confirm_, &QAbstractButton::clicked, this, [this] {
        if (onConfirm_) onConfirm_();
    });
    // Disabled until the strip claims a window. With auto-repeat off, the repeats of a Return key
    // still held down when the strip appears do not confirm it.
    for (QShortcut* key : {returnKey_, enterKey_, escapeKey_}) {
        key->setContext(Qt::WindowShortcut);
        key->setAutoRepeat(false);
        key->setEnabled(false);
    }
    // Return is the main key and Enter the keypad one, so both are bound. click() does nothing
    // while the button is disabled.
    connect(returnKey_, &QShortcut::activated, confirm_, &QAbstractButton::click);
    connect(enterKey_, &QShortcut::activated, confirm_, &QAbstractButton::click);
    connect(escapeKey_, &QShortcut::activated, cancel_, &QAbstractButton::click);
    connect(qApp, &QApplication::focusChanged, this, [this] { refreshKeys(); });
}

// Gives up the claim while the shortcuts that refreshKeys() touches still exist; as children they
// are deleted later, in the QWidget destructor.
InlineConfirm::~InlineConfirm() {
    releaseWindow();
}

InlineConfirm* InlineConfirm::shownIn(const QWidget* window) {
    return claims().value(window);
}

// refreshKeys() switches the three shortcuts together, so one stands for all.
bool InlineConfirm::keysActive() const {
    return returnKey_->isEnabled();
}

// Takes the window's keys from the strip that held them. The table changes before the previous
// strip is touched: its refreshKeys() then finds the claim gone and disables its shortcuts, and if
// its cancel callback hides or deletes it, releaseWindow() sees another owner and leaves the new
// claim alone. Two enabled shortcuts on one key in a window would be ambiguous to Qt, and neither
// would emit activated.
void InlineConfirm::claimWindow() {
    QWidget* current = window();
    if (claimedWindow_ && claimedWindow_ != current) releaseWindow();
    QPointer<InlineConfirm> previous = claims().value(current);
    claims().insert(current, this);
    claimedWindow_ = current;
    refreshKeys();
    // A repeated Show finds this strip itself as the previous one; without that test it would
    // cancel itself.
    if (previous && previous != this && previous->isVisible()) {
        previous->refreshKeys();
        if (previous->onCancel_) previous->onCancel_();
    }
}

void InlineConfirm::releaseWindow() {
    // Removes the entry only while it names this strip, as a newer strip may have replaced it.
    if (claimedWindow_ && claims().value(claimedWindow_) == this) claims().remove(claimedWindow_);
    claimedWindow_ = nullptr;
    if (returnKey_) refreshKeys();
}

void InlineConfirm::refreshKeys() {
    // The focus widget is the application's, so a focused text input switches the keys off
    // whichever window it is in.
    const bool active = isVisible() && claimedWindow_ && claims().value(claimedWindow_) == this &&
                        !isTextInput(QApplication::focusWidget());
    for (QShortcut* key : {returnKey_, enterKey_, escapeKey_}) key->setEnabled(active);
}

bool InlineConfirm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
        case QEvent::Show: claimWindow(); break;
        case QEvent::Hide: releaseWindow(); break;
        case QEvent::ParentChange:
            if (isVisible()) claimWindow();
            break;
        default: break;
    }
    return handled;
}

void InlineConfirm::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the 1 pixel pen centred on the edge covers the outermost pixels: a width
    // of 200 gives 0.5 to 199.5.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = ContinuousShape::roundedRect(bounds, kRadius);
    painter.fillPath(shape, toQColor(environment.color(tokens::amberPanel)));
    painter.setPen(QPen(toQColor(environment.color(tokens::amber.at(0.3))), 1));
    painter.drawPath(shape);
}

}  // namespace vantry
