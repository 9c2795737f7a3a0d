/*
 * Shows a one-line summary of a file list beside a pill that starts the review. setStatus() is the
 * single way in: it stores the status, rewrites the summary and passes the selected count to the
 * button, which shows or hides itself. Painting reads the accessibility settings afresh, so it
 * needs no stored colours.
 */
#include "disk/views/DiskBrowserStatusBar.h"

#include "base/CountWording.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PrimaryPillButton.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vantry {

DiskReviewButton::DiskReviewButton(int selected, std::function<void()> onReview, int size, QWidget* parent)
    : QWidget(parent), onReview_(std::move(onReview)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Tests the member, as the parameter has been moved from. Without a callback no pill is made,
    // and the widget stays hidden whatever the count.
    if (onReview_) {
        pill_ = new PrimaryPillButton(tr("Review"), static_cast<PrimaryPillStyle::Size>(size), tokens::brand2,
                                      tokens::white, std::nullopt, false, [this] { if (onReview_) onReview_(); });
        row->addWidget(pill_);
    }
    setSelected(selected);
}

// The spoken name follows the count, so 1 ends in "1 item" and 3 in "3 items".
void DiskReviewButton::setSelected(int selected) {
    const bool shown = pill_ && selected >= 1;
    // The pill says how many it would review.
    if (pill_)
        pill_->setAccessibleName(tr("Review what you chose") + QStringLiteral(", ") +
                                 QString::fromStdString(formatCountMessage(
                                     "{count, plural, one {# item} other {# items}}", selected)));
    if (pill_) pill_->setVisible(shown);
    // The wrapper hides along with the pill, so the layout around it gives it no room.
    setVisible(shown);
}

DiskBrowserStatusBar::DiskBrowserStatusBar(DiskBrowserStatus status, std::function<void()> onReview, QWidget* parent)
    : QWidget(parent),
      summary_(new KitText({}, FontSpec{12}.monospacedDigits(), tokens::inkBody)),
      review_(new DiskReviewButton(0, std::move(onReview), static_cast<int>(PrimaryPillStyle::Size::row))) {
    // The button starts at 0 and so stays hidden while it has no parent. The row adopts it before
    // setStatus() can show it; shown earlier, it would open as a window of its own.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    row->addWidget(summary_, 1);
    row->addSpacing(4);
    row->addWidget(review_);
    setAccessibleName(tr("Status"));
    setStatus(status);
}

void DiskBrowserStatusBar::setStatus(const DiskBrowserStatus& status) {
    status_ = status;
    const QString text = QString::fromStdString(statusSummary(status));
    summary_->setText(text);
    summary_->setAccessibleName(text);
    review_->setSelected(status.selected);
}

void DiskBrowserStatusBar::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    // Reduced transparency makes the ground opaque. The line is painted after it, over the top
    // pixel row.
    const Color ground = environment.reduceTransparency ? Color(tokens::surfacePanel) : Color(tokens::surfacePanel.at(0.92));
    painter.fillRect(rect(), qcolor(ground, environment));
    const Color line = environment.increaseContrast ? Color(tokens::inkSecondary) : Color(tokens::hairline);
    painter.fillRect(QRect(0, 0, width(), 1), qcolor(line, environment));
}

}  // namespace vantry
