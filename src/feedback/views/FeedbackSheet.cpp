/*
 * Runs the feedback sheet: the message page, the details page and the thanks that replace both
 * once a message is sent. Control goes in a circle: fields write to the FeedbackState, buttons
 * call the service, and the state's `changed` signal runs `refresh`, which sets the views from the
 * state again. The buttons therefore never switch pages themselves. `context_.state` must not be
 * null, while the service is looked up at each use and may be missing, in which case its actions
 * do nothing.
 */
#include "feedback/views/FeedbackSheet.h"

#include "feedback/FeedbackProblem.h"
#include "feedback/services/FeedbackServicing.h"
#include "feedback/services/FeedbackState.h"
#include "feedback/views/FeedbackComposeFields.h"
#include "feedback/views/FeedbackDetailsPage.h"
#include "feedback/views/FeedbackNotice.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/KeyCapButton.h"
#include "ui/views/KitText.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/Spinner.h"
#include "ui/views/TextScaledBox.h"
#include "ui/views/VantryButton.h"
#include "ui/views/VantryMark.h"
#include "ui/views/WrappedText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace vantry {

namespace {

QString sendKeyText() { return QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText); }

// A text that is a link: the caption in "violet-text", a pointing hand.
QAbstractButton* linkButton(const QString& title) {
    auto* button = new VantryButton;
    auto* label = new KitText(title, styleFont(TextStyle::caption, FontWeight::medium), tokens::violetText);
    button->setContent(label);
    button->setText(title);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

FeedbackThanks::FeedbackThanks(std::optional<std::string> supportAddress, std::function<void()> dismiss,
                               QWidget* parent)
    : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 36, 24, 36);
    stack->setSpacing(12);
    auto* mark = new VantryMark(tokens::violetText, VantryExpression::calm);
    mark->setFixedSize(56, 56);
    stack->addWidget(mark, 0, Qt::AlignHCenter);
    stack->addSpacing(2);
    auto* title = new KitText(tr("Thank you!"), FontSpec{22, FontWeight::semibold}, tokens::inkLabel);
    title->setAlignment(Qt::AlignCenter);
    stack->addWidget(title, 0, Qt::AlignHCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto* appreciation = wrappedText(tr("We appreciate every message that helps us improve Vantry."),
                                     styleFont(TextStyle::callout), tokens::inkBody);
    appreciation->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lines->addWidget(appreciation);
    // Without an address the line is left out altogether, and the thanks are one sentence shorter.
    if (supportAddress) {
        auto* reach = wrappedText(tr("You can also reach us at %1").arg(QString::fromStdString(*supportAddress)),
                                  styleFont(TextStyle::callout), tokens::inkBody);
        reach->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        lines->addWidget(reach);
    }
    stack->addLayout(lines);
    stack->addSpacing(8);
    auto* done = new PrimaryPillButton(tr("Done"), PrimaryPillStyle::Size::bar, tokens::brand2, tokens::white,
                                       std::nullopt, false, std::move(dismiss));
    done_ = done;
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), this);
    // Return works only while the focus is inside the thanks, which is why
    // `FeedbackSheet::refresh` gives the focus to the Done button. The shortcut clicks that
    // button, so key and mouse take the same path.
    enter->setContext(Qt::WidgetWithChildrenShortcut);
    connect(enter, &QShortcut::activated, done, &QAbstractButton::click);
    stack->addWidget(done, 0, Qt::AlignHCenter);
}

QString FeedbackSheet::summaryLine(bool diagnostics, bool crashReport) {
    // The test for both has to come first: with (true, true) the next line would match as well and
    // leave the crash report out of the sentence.
    if (diagnostics && crashReport) return tr("Your message, a summary of this computer, and the crash report.");
    if (diagnostics) return tr("Your message and a summary of this computer.");
    if (crashReport) return tr("Your message and the crash report.");
    return tr("Your message only.");
}

FeedbackSheet::FeedbackSheet(Context context, QWidget* parent)
    : FloatingPanelSurface(kCornerRadius, parent), context_(std::move(context)) {
    FeedbackState& state = *context_.state;
    auto* panel = contentLayout();
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    pageArea_ = new QWidget;
    pageArea_->setFixedWidth(kWidth);
    // The pages' height holds their texts at every text size.
    TextScaledBox::fixHeight(pageArea_, kPageHeight);
    auto* area = new QVBoxLayout(pageArea_);
    area->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget;
    area->addWidget(pages_);
    panel->addWidget(pageArea_);

    // The field callbacks hold a guarded pointer, so typing does nothing once the state is gone.
    QPointer<FeedbackState> guarded(&state);
    compose_ = new QWidget;
    auto* compose = new QVBoxLayout(compose_);
    compose->setContentsMargins(24, 24, 24, 24);
    compose->setSpacing(16);
    message_ = new FeedbackMessageField(
        tr("What's on your mind?"),
        [guarded](const QString& text) {
            if (!guarded) return;
            guarded->setMessage(text.toStdString());
            // A notice speaks of the text as it was, so an edit to either field clears it.
            guarded->clearNotices();
        },
        [this] { reply_->editor()->setFocus(Qt::TabFocusReason); });
    compose->addWidget(message_, 1);
    reply_ = new FeedbackReplyField(
        [guarded](const QString& text) {
            if (!guarded) return;
            guarded->setReplyTo(text.toStdString());
            guarded->clearNotices();
        },
        [this] { message_->editor()->setFocus(Qt::BacktabFocusReason); });
    compose->addWidget(reply_);
    noticeSlot_ = new QVBoxLayout;
    noticeSlot_->setContentsMargins(0, 0, 0, 0);
    compose->addLayout(noticeSlot_);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    auto* told = new QVBoxLayout;
    told->setSpacing(1);
    summary_ = new KitText(QString(), styleFont(TextStyle::caption), tokens::inkMuted);
    summary_->setWraps(true);
    told->addWidget(summary_);
    crashLine_ = wrappedText(tr("Vantry stopped unexpectedly recently — you can send that too."),
                             styleFont(TextStyle::caption), tokens::inkBody);
    told->addWidget(crashLine_);
    detailsLink_ = linkButton(tr("What gets sent ›"));
    connect(detailsLink_, &QAbstractButton::clicked, this, [this] {
        if (FeedbackServicing* s = service()) s->showDetails();
    });
    told->addWidget(detailsLink_, 0, Qt::AlignLeft);
    bottom->addLayout(told, 1);
    bottom->addSpacing(8);
    spinner_ = new Spinner(Spinner::Size::small);
    spinner_->setAccessibleName(tr("Sending"));
    bottom->addWidget(spinner_, 0, Qt::AlignVCenter);
    send_ = new KeyCapButton(tr("Send"), sendKeyText(), std::nullopt, true);
    connect(send_, &QAbstractButton::clicked, this, [this] {
        // The button's enabled look dates from the last `refresh`; this asks the state again at
        // the moment of the click.
        if (!canSend()) return;
        if (FeedbackServicing* s = service()) s->send();
    });
    bottom->addWidget(send_, 0, Qt::AlignVCenter);
    compose->addLayout(bottom);
    // Qt tells the main Return key from the keypad's Enter, so each needs a shortcut of its own.
    // Both belong to the message page and do not fire while the focus is on the details page.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, compose_);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, send_, [this] {
            if (canSend()) send_->click();
        });
    }
    pages_->addWidget(compose_);

    // Back only asks the service for the message page; the switch itself happens in `refresh`,
    // when the state names the new page.
    details_ = new FeedbackDetailsPage(state, context_.service, [this] {
        if (FeedbackServicing* s = service()) s->showCompose();
    });
    pages_->addWidget(details_);

    QShortcut* escape = EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &FeedbackSheet::escape);

    setAccessibleName(tr("Feedback"));
    connect(&state, &FeedbackState::changed, this, &FeedbackSheet::refresh);
    // Comes last because `refresh` touches the fields, the summary, the spinner, the send button
    // and both pages, which all have to exist by now.
    refresh();
}

FeedbackServicing* FeedbackSheet::service() const { return context_.service ? context_.service() : nullptr; }

bool FeedbackSheet::showsDetails() const { return pages_->currentWidget() == details_; }

// True only while composing and when the check finds no problem in message and reply address.
// During a send the phase differs, so a second Ctrl+Return cannot start another one.
bool FeedbackSheet::canSend() const {
    const FeedbackState& state = *context_.state;
    return state.phase() == FeedbackState::Phase::composing &&
           !FeedbackProblem::check(state.draft().message, state.draft().replyTo);
}

void FeedbackSheet::focusMessage() { message_->editor()->setFocus(Qt::OtherFocusReason); }

// Goes back one step at a time: from the details the first Escape returns to the message and the
// next one closes the sheet. Once sent, the state may still name the details page although the
// thanks cover it, so the phase is tested first and Escape closes at once.
void FeedbackSheet::escape() {
    const FeedbackState& state = *context_.state;
    if (state.phase() != FeedbackState::Phase::sent && state.page() == FeedbackState::Page::details) {
        if (FeedbackServicing* s = service()) s->showCompose();
        return;
    }
    if (context_.dismiss) context_.dismiss();
}

// Brings every view in line with the state and may run any number of times. Work that must happen
// only on a change is guarded: the thanks by `thanks_`, the notice by its signature, the return of
// focus by `wasDetails_`.
void FeedbackSheet::refresh() {
    const FeedbackState& state = *context_.state;
    const bool sent = state.phase() == FeedbackState::Phase::sent;
    if (sent && !thanks_) {
        FeedbackServicing* s = service();
        // The support address is read once, when the thanks are made; later calls in the same
        // phase keep this widget.
        thanks_ = new FeedbackThanks(s ? s->supportAddress() : std::nullopt, context_.dismiss);
        contentLayout()->addWidget(thanks_);
        thanks_->setFixedWidth(kWidth);
    } else if (!sent && thanks_) {
        // `deleteLater` lets a handler that is still running inside the thanks, such as Done's
        // click, finish first. Clearing the pointer at once makes `sizeHint` use the pages' height
        // again and allows new thanks after the next message.
        thanks_->deleteLater();
        thanks_ = nullptr;
    }
    pageArea_->setVisible(!sent);
    if (thanks_) {
        thanks_->setVisible(true);
        thanks_->doneButton()->setFocus();
    }

    message_->showText(QString::fromStdString(state.draft().message));
    reply_->showText(QString::fromStdString(state.draft().replyTo));
    const FeedbackDraft& draft = state.draft();
    summary_->setText(summaryLine(draft.includeDiagnostics, draft.includeCrashReport));
    // Offers the crash report only while there is one and it is not included yet; choosing it in
    // the details makes the line go away.
    crashLine_->setVisible(state.crashReport() && !draft.includeCrashReport);
    const bool sending = state.phase() == FeedbackState::Phase::sending;
    spinner_->setVisible(sending);
    send_->setText(sending ? tr("Sending…") : tr("Send"));
    send_->setEnabled(canSend());
    rebuildNotice();

    const bool details = state.page() == FeedbackState::Page::details;
    pages_->setCurrentWidget(details ? static_cast<QWidget*>(details_) : compose_);
    // The focus moves only on the step from details to message. Without `wasDetails_` each refresh
    // on the message page would pull the cursor out of the reply field.
    if (wasDetails_ && !details) focusMessage();
    wasDetails_ = details;
    updateGeometry();
}

// Shows at most one notice. If several conditions hold, a problem with the input comes before a
// refusal, and a refusal before a failed delivery.
void FeedbackSheet::rebuildNotice() {
    const FeedbackState& state = *context_.state;
    int key = 0;
    QString text;
    if (state.problem()) {
        key = 1;
        text = QString::fromStdString(state.problem()->text());
    } else if (state.refused()) {
        key = 2;
    } else if (state.undelivered()) {
        key = 3;
    }
    // Folds kind and text into one number. The remainder stays below 1,000,003, so the kinds never
    // overlap: kind 1 covers 1,000,003 to 2,000,005 and kind 2 starts at 2,000,006. The largest
    // value, 4,000,011, fits an int.
    const int signature = key * 1'000'003 + static_cast<int>(qHash(text) % 1'000'003);
    // The same kind and text keep the widget in place, so a notice is not replaced, with its
    // buttons, on every state change.
    if (signature == noticeKey_) return;
    noticeKey_ = signature;
    ChildSwap::retire(notice_);
    switch (key) {
        case 1: notice_ = new FeedbackNotice(text, FeedbackNotice::Tone::correction); break;
        case 2:
            notice_ = new FeedbackNotice(tr("Couldn't send that message. Send it by email instead."),
                                         FeedbackNotice::Tone::failure);
            break;
        case 3: {
            FeedbackServicing* s = service();
            FeedbackUndeliveredNotice::Actions actions;
            // Leaving the action empty is how the notice learns to drop its email button.
            if (s && s->supportAddress()) {
                actions.emailInstead = [this] {
                    // The notice can stand for a long time, so the service is looked up at the
                    // click and not kept from when the notice was made.
                    if (FeedbackServicing* live = service()) live->openMailDraft();
                };
            }
            actions.copyMessage = [this] {
                if (FeedbackServicing* live = service()) live->copyMessage();
            };
            actions.saveReport = [this] { saveReport(); };
            // A missing service counts as sending not being set up, which picks the other wording
            // and adds the save button.
            notice_ = new FeedbackUndeliveredNotice(s && s->sendingConfigured(), std::move(actions));
            break;
        }
        default: break;
    }
    if (notice_) noticeSlot_->addWidget(notice_);
}

void FeedbackSheet::saveReport() {
    FeedbackServicing* s = service();
    if (!s) return;
    std::optional<std::string> path;
    // A chooser from the context takes the place of the file dialog. Either way `path` stays empty
    // when nothing was chosen, and then nothing is saved.
    if (context_.chooseReportPath) {
        path = context_.chooseReportPath(this);
    } else {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString chosen = QFileDialog::getSaveFileName(this, tr("Save Report"),
                                                            folder + QStringLiteral("/Vantry feedback.txt"),
                                                            tr("Text files (*.txt)"));
        // The dialog returns an empty string when it is cancelled.
        if (!chosen.isEmpty()) path = chosen.toStdString();
    }
    if (path) s->saveReport(*path);
}

void FeedbackSheet::mousePressEvent(QMouseEvent* event) {
    // The panel takes its own clicks, so none reaches the backdrop.
    event->accept();
}

void FeedbackSheet::showEvent(QShowEvent* event) {
    FloatingPanelSurface::showEvent(event);
    // Opening the sheet puts the cursor in the message, except when the thanks or the details are
    // showing, where that field is out of sight.
    if (!thanks_ && !showsDetails()) focusMessage();
}

// The size covers the panel and the margin around it: an outset of 20 on each side would make it
// `kWidth` + 40 wide. FeedbackOverlay centres the sheet by this value.
QSize FeedbackSheet::sizeHint() const {
    const QMargins out = outset();
    // The thanks take the lines their sentences need at the panel's width.
    const int inner = !thanks_ ? TextScaledBox::of(this, kPageHeight)
                      : thanks_->hasHeightForWidth() ? thanks_->heightForWidth(kWidth)
                                                     : thanks_->sizeHint().height();
    return {kWidth + out.left() + out.right(), inner + out.top() + out.bottom()};
}

}  // namespace vantry
