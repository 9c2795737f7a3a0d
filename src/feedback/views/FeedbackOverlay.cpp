/*
 * Shows or hides the feedback sheet to match `isShown` and dims what lies behind it. Closing takes
 * a round trip: a click outside, or the sheet's own dismissal, asks the service to close, and the
 * overlay goes only when a later `refresh` finds the flag off.
 */
#include "feedback/views/FeedbackOverlay.h"

#include "feedback/services/FeedbackServicing.h"
#include "feedback/views/FeedbackSheet.h"
#include "ui/AnimationSpec.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionTransition.h"

#include <QMouseEvent>
#include <QPainter>

namespace vantry {

FeedbackOverlay::FeedbackOverlay(Context context, QWidget* parent) : QWidget(parent), context_(std::move(context)) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(tr("Close feedback"));
    FeedbackSheet::Context sheet;
    sheet.state = context_.state;
    sheet.service = context_.service;
    sheet.dismiss = [this] { closeFromBackdrop(); };
    sheet.chooseReportPath = context_.chooseReportPath;
    sheet_ = new FeedbackSheet(std::move(sheet), this);
    hide();
}

void FeedbackOverlay::closeFromBackdrop() {
    if (FeedbackServicing* service = context_.service ? context_.service() : nullptr) service->close();
}

void FeedbackOverlay::refresh() {
    const bool shown = context_.isShown && context_.isShown();
    // `open_` holds the last answer, so repeated calls neither restart the fade nor take the focus
    // again.
    if (shown == open_) return;
    open_ = shown;
    const Transition fade = Transition::fade();
    const AnimationSpec spring = AnimationSpec::spring(0.42, 0.86);
    if (shown) {
        raise();
        // While the window is hidden a transition could not be seen, so the overlay switches at
        // once.
        if (window()->isVisible()) MotionTransition::insert(this, fade, spring);
        else show();
        sheet_->focusMessage();
    } else if (window()->isVisible()) {
        MotionTransition::remove(this, fade, spring);
    } else {
        hide();
    }
}

void FeedbackOverlay::place(const QRect& host) {
    setGeometry(host);
    // An unchanged size brings no resize event, yet the sheet's size hint may have changed, so it
    // is centred here too.
    centreSheet();
}

void FeedbackOverlay::centreSheet() {
    const QSize size = sheet_->sizeHint();
    sheet_->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
}

void FeedbackOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    centreSheet();
}

void FeedbackOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(Color(tokens::black.at(0.16)), KitEnvironment::of(this)));
}

void FeedbackOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!sheet_->geometry().contains(event->position().toPoint())) closeFromBackdrop();
}

}  // namespace vantry
