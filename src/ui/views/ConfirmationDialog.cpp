/*
 * Covers a host widget with a scrim and a centred card that asks before something destructive is
 * done. The constructor does everything needed to open it: it builds the card, fits it to the
 * host, shows it and focuses Cancel. Buttons, Escape and clicks on the scrim all pass through
 * confirm() or cancel() into finish(), which lets only the first of them through. An event filter
 * on the host keeps the scrim and card in place as the host resizes.
 */
#include "ui/views/ConfirmationDialog.h"

#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/DetailSheetActions.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/WrappedText.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr int kCardWidth = 320;

}  // namespace

ConfirmationDialog::ConfirmationDialog(QWidget* host, const QString& title, const QString& message,
                                       const QString& destructiveLabel, std::function<void()> onConfirm,
                                       std::function<void()> onCancel)
    : QWidget(host), onConfirm_(std::move(onConfirm)), onCancel_(std::move(onCancel)) {
    auto* card = new CardSurface(18, std::nullopt, this);
    card_ = card;
    auto* column = card->contentLayout();
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(8);
    title_ = new KitText(title, styleFont(TextStyle::headline, FontWeight::bold), tokens::inkLabel);
    growsWithLines(title_);
    message_ = new KitText(message, styleFont(TextStyle::callout), tokens::inkBody);
    growsWithLines(message_);
    column->addWidget(title_);
    column->addWidget(message_);
    column->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    cancel_ = makeBorderedButton(tr("Cancel"), ButtonRole::cancel, [this] { cancel(); });
    confirm_ = makeBorderedButton(destructiveLabel, ButtonRole::destructive, [this] { confirm(); });
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
    card_->setFixedWidth(kCardWidth);

    // Cancel is where the keyboard starts; only a click or Space on the
    // destructive button itself confirms.
    cancel_->setFocusPolicy(Qt::StrongFocus);
    confirm_->setFocusPolicy(Qt::StrongFocus);
    // This shortcut context answers only while the focus is on the dialog or one of its children,
    // so Escape relies on the focus given to Cancel below.
    connect(EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this, [this] { cancel(); });

    // The host must not be null: it is used here and again, as the parent, in place().
    host->installEventFilter(this);
    place();
    show();
    raise();
    cancel_->setFocus(Qt::OtherFocusReason);
}

void ConfirmationDialog::confirm() { finish(onConfirm_); }

void ConfirmationDialog::cancel() { finish(onCancel_); }

// The dialog lives on until the event loop deletes it, so a second click or Escape can still
// arrive; finished_ drops it. Deletion is deferred because this often runs inside a child button's
// click, and because `callback` refers to a member that must last through the call.
void ConfirmationDialog::finish(const std::function<void()>& callback) {
    if (finished_) return;
    finished_ = true;
    hide();
    deleteLater();
    if (callback) callback();
}

void ConfirmationDialog::place() {
    setGeometry(parentWidget()->rect());
    // heightForWidth is -1 when nothing in the card depends on its width; the size hint then
    // serves.
    const int height = card_->heightForWidth(kCardWidth) > 0 ? card_->heightForWidth(kCardWidth)
                                                               : card_->sizeHint().height();
    // In a host of 800 by 600, a card 200 tall lands at 240, 200. A host narrower than the card
    // gives a negative x, so the card overhangs both sides equally.
    card_->setGeometry((width() - kCardWidth) / 2, (this->height() - height) / 2, kCardWidth, height);
}

bool ConfirmationDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

// The scrim takes every click, so nothing under it reacts.
void ConfirmationDialog::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ConfirmationDialog::mouseReleaseEvent(QMouseEvent* event) {
    // The point of release decides: a press on the scrim that is dragged onto the card does not
    // cancel.
    if (event->button() == Qt::LeftButton && !card_->geometry().contains(event->position().toPoint())) cancel();
}

void ConfirmationDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(tokens::scrim, KitEnvironment::of(this)));
}

}  // namespace vantry
