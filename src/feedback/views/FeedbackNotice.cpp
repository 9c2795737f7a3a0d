/*
 * Draws the notices under the message fields. The tone given to a FeedbackNotice picks both symbol
 * and colour, and FeedbackUndeliveredNotice sets a failure notice over a row of fallback buttons.
 * The buttons run the callbacks they were given and keep no state of their own.
 */
#include "feedback/views/FeedbackNotice.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PillButton.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

// Symbol and text both take their colour from here, so the two cannot drift apart.
Color toneColor(FeedbackNotice::Tone tone) {
    return tone == FeedbackNotice::Tone::correction ? Color(tokens::amberText2) : Color(tokens::redText);
}

// The tone's symbol, as tall as the footnote's first line.
class NoticeSymbol : public QWidget {
public:
    explicit NoticeSymbol(FeedbackNotice::Tone tone) : tone_(tone) {
        setFixedSize(12, 13);
        // The symbol only repeats the tone; the notice around it carries the text as its
        // accessible name.
        hideFromAccessibility(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const char* symbol =
            tone_ == FeedbackNotice::Tone::correction ? "exclamationmark.circle" : "exclamationmark.triangle";
        SymbolImage::paint(painter, QRectF(0, 1, 11, 11), symbol, qcolor(toneColor(tone_), KitEnvironment::of(this)));
    }

private:
    FeedbackNotice::Tone tone_;
};

}  // namespace

FeedbackNotice::FeedbackNotice(const QString& text, Tone tone, QWidget* parent) : QWidget(parent), tone_(tone) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new NoticeSymbol(tone), 0, Qt::AlignTop);
    text_ = wrappedText(text, styleFont(TextStyle::footnote), toneColor(tone));
    row->addWidget(text_, 1);
    setAccessibleName(text);
}

QString FeedbackNotice::text() const { return text_->text(); }

QString FeedbackUndeliveredNotice::undeliveredText() { return tr("Couldn't send. Try again, or send it by email."); }

QString FeedbackUndeliveredNotice::notSetUpText() {
    return tr("Sending isn't set up in this build. Copy the message or save it as a report instead.");
}

FeedbackUndeliveredNotice::FeedbackUndeliveredNotice(bool sendingConfigured, Actions actions, QWidget* parent)
    : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    notice_ = new FeedbackNotice(sendingConfigured ? undeliveredText() : notSetUpText(), FeedbackNotice::Tone::failure);
    stack->addWidget(notice_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Adds each button to the row as it is made, so the order of the calls below is the order on
    // screen, from the left.
    auto pill = [&](const QString& title, std::function<void()> action) -> QAbstractButton* {
        auto* button = new PillButton(title, PillButton::Weight::outlined, tokens::brand2, false, std::move(action));
        buttons->addWidget(button);
        return button;
    };
    // An empty action makes no button and leaves its member null, so callers of `emailButton()`
    // and its siblings must test the result.
    if (actions.emailInstead) email_ = pill(tr("Send by Email"), actions.emailInstead);
    if (actions.copyMessage) copy_ = pill(tr("Copy Message"), actions.copyMessage);
    // FeedbackSheet fills in `saveReport` every time; the test of `sendingConfigured` here is what
    // keeps the button out when sending is set up.
    if (!sendingConfigured && actions.saveReport) save_ = pill(tr("Save Report…"), actions.saveReport);
    buttons->addStretch(1);
    stack->addLayout(buttons);
}

}  // namespace vantry
