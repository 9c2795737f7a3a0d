/*
 * Builds a fixed-width confirmation card from a heading, a scrolling stack of bands, a cost line
 * and a row of actions. The constructor leaves the action row empty: callers make buttons with the
 * static factories and pass them to addAction, which ties Escape or Return to them by kind.
 * fitBody sets the size of the scrolling part by hand, and runs again on every resize or layout
 * request so that bands that change height keep within the limit.
 */
#include "ui/views/ConfirmModalFrame.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/DefaultActionShortcut.h"
#include "ui/views/DetailSheetActions.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitText.h"
#include "ui/views/WrappedText.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

namespace {

// The title and the consequence, read as one heading.
class ConfirmHeader : public QWidget, public AccessibleControl {
public:
    // titleText is an out-parameter: the header makes the text and its layout owns it, while the
    // frame keeps the pointer to hand out through titleText().
    ConfirmHeader(const QString& title, const QString& consequence, KitText*& titleText)
        : spoken_(title + QStringLiteral(", ") + consequence) {
        AccessibleControl::installFactory();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        titleText = wrappedText(title, {22, FontWeight::bold}, tokens::inkLabel);
        layout->addWidget(titleText);
        layout->addWidget(wrappedText(consequence, tokens::text13, tokens::inkBody));
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::Heading; }
    QString accessibleLabel() const override { return spoken_; }

private:
    // Joined once at construction, so a later change to either text widget would not reach what is
    // read aloud.
    QString spoken_;
};

// The cost line, read as the dialog's summary.
class CostText : public KitText {
public:
    using KitText::KitText;
    QAccessible::Role accessibleRole() const override { return QAccessible::Note; }
};

}  // namespace

ConfirmModalFrame::ConfirmModalFrame(const QString& title, const QString& consequence, const QString& cost,
                                     bool emphasiseCost, double width, double bodyMaxHeight,
                                     const QList<QWidget*>& bands, QWidget* parent)
    : CardGround(tokens::surfaceFloor, parent), bodyMaxHeight_(bodyMaxHeight) {
    setFixedWidth(static_cast<int>(std::round(width)));
    auto* column = contentLayout();
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(kSpacing);
    column->addWidget(new ConfirmHeader(title, consequence, title_));

    bands_ = new QWidget;
    bands_->setAutoFillBackground(false);
    auto* bandColumn = new QVBoxLayout(bands_);
    bandColumn->setContentsMargins(0, 0, 0, 0);
    bandColumn->setSpacing(kBandSpacing);
    // Adding a band to the layout makes it a child of bands_, so the frame owns the bands from
    // here on.
    for (QWidget* band : bands) bandColumn->addWidget(band);
    body_ = new ClearScrollArea;
    body_->setWidget(bands_);
    column->addWidget(body_);

    cost_ = new CostText(cost, tokens::text13, emphasiseCost ? tokens::inkLabel : tokens::inkBody);
    growsWithLines(cost_);
    column->addWidget(cost_);

    actions_ = new QHBoxLayout;
    actions_->setSpacing(kBandSpacing);
    // The stretch goes in before any button, so the buttons added later are pushed to the trailing
    // edge.
    actions_->addStretch(1);
    column->addLayout(actions_);
    fitBody();
}

// Measures the bands at the inner width and gives the body the smaller of their height and the
// limit. A frame 480 wide leaves 432 for the bands; bands 180 tall under a limit of 300 give a
// body of 180.
void ConfirmModalFrame::fitBody() {
    const int inner = width() - 2 * kInset;
    const int limit = static_cast<int>(std::floor(bodyMaxHeight_));
    // Wrapped text gets taller as it gets narrower, so the height has to be asked for at a width;
    // bands without such a rule use their size hint.
    auto heightAt = [this](int w) { return bands_->hasHeightForWidth() ? bands_->heightForWidth(w) : bands_->sizeHint().height(); };
    int content = heightAt(inner);
    // A body that scrolls gives its scroll bar room beside the bands.
    int bandsWidth = inner;
    if (content > limit && body_->verticalScrollBar()) {
        bandsWidth = inner - body_->verticalScrollBar()->sizeHint().width();
        // Measured again because the narrower bands may wrap onto more lines. With 432 inside and
        // a bar 15 wide, the bands are laid out at 417.
        content = heightAt(bandsWidth);
    }
    bands_->setFixedWidth(std::max(bandsWidth, 0));
    body_->setFixedHeight(std::min(content, limit));
}

bool ConfirmModalFrame::event(QEvent* event) {
    // A layout request arrives when a band's size hint changes. Setting a fixed size that already
    // holds changes nothing, so the requests fitBody causes itself die out.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) fitBody();
    return CardGround::event(event);
}

void ConfirmModalFrame::addAction(QWidget* button, ActionKind kind, bool isDefault) {
    actions_->addWidget(button);
    // Null for a widget that is not a QAbstractButton: it is still placed in the row, but no key
    // will press it.
    auto* pushable = qobject_cast<QAbstractButton*>(button);
    switch (kind) {
        case ActionKind::cancel: {
            auto* escape = EscapeShortcut::make(this, Qt::WindowShortcut);
            // The button is the connection's context, so Escape stops calling the lambda once the
            // button is destroyed.
            connect(escape, &QShortcut::activated, button, [pushable] {
                if (pushable && pushable->isEnabled()) pushable->click();
            });
            break;
        }
        case ActionKind::confirm:
            // The first default wins: a later confirm action that also asks for Return is placed
            // without it, and defaultAction() keeps naming the first.
            if (isDefault && pushable && !default_) {
                new DefaultActionShortcut(pushable, true);
                default_ = pushable;
            }
            break;
        case ActionKind::destructive:
            // Never the Return default, whatever the caller asked.
            break;
    }
}

QAbstractButton* ConfirmModalFrame::cancelButton(const QString& label, std::function<void()> action) {
    return makeBorderedButton(label, ButtonRole::cancel, std::move(action));
}

QAbstractButton* ConfirmModalFrame::confirmButton(const QString& label, std::function<void()> action) {
    return makeBorderedButton(label, std::nullopt, std::move(action));
}

// Returns a plain QWidget because the two forms are different classes. Pass the result to
// addAction as destructive, since the kind given there, not the button's look, decides about
// Return.
QWidget* ConfirmModalFrame::destructiveButton(const QString& label, bool holds, std::function<void()> action) {
    if (!holds) return makeBorderedButton(label, ButtonRole::destructive, std::move(action));
    auto* pill = new HoldToConfirmButton(label, std::nullopt, tokens::redDeep, tokens::white,
                                         PrimaryPillStyle::Size::bar, std::move(action));
    pill->setNamesGesture(true);
    return pill;
}

}  // namespace vantry
