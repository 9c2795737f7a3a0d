/*
 * Shows a HealthScore computed from the vitals and opens a panel that explains it. Both vitals
 * signals lead to follow, which recomputes the score, shows or hides the button and passes a
 * changed score on to an open panel. A click leads to openBreakdown, which sizes and places a new
 * panel or raises the open one. The panel deletes itself when closed and the QPointer then reads
 * as null, so panel_ doubles as the record of whether one is open.
 */
#include "overview/views/HealthScoreButton.h"

#include "overview/views/HealthBreakdownPanel.h"
#include "overview/views/HealthBreakdownView.h"
#include "system/services/VitalsState.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace vantry {

namespace {

constexpr double kPadding = 8;
constexpr double kSpace = 4;

}  // namespace

HealthScoreButton::HealthScoreButton(const VitalsState& vitals, QWidget* parent) : QAbstractButton(parent), vitals_(vitals) {
    setObjectName(QStringLiteral("healthScoreButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(tr("Health score"));
    setToolTip(tr("What the health score counts"));
    // Both signals are needed: the history decides whether there is a score at all, and the
    // current vitals decide its value.
    connect(&vitals_, &VitalsState::nowChanged, this, &HealthScoreButton::follow);
    connect(&vitals_, &VitalsState::historyChanged, this, &HealthScoreButton::follow);
    connect(this, &QAbstractButton::clicked, this, &HealthScoreButton::openBreakdown);
    follow();
}

void HealthScoreButton::follow() {
    // A score only from a sample that was taken.
    std::optional<HealthScore> fresh;
    if (!vitals_.history().health.empty()) fresh = HealthScore::compute(vitals_.now());
    // The comparison has to come before score_ is overwritten. An unchanged score stops after the
    // visibility is set, so the description, the panel and the layout are left alone.
    const bool changed = fresh != score_;
    score_ = std::move(fresh);
    setVisible(score_.has_value());
    if (!changed) return;
    setAccessibleDescription(score_ ? tr("%1 of 100, %2").arg(score_->value).arg(HealthBreakdownView::bandName(score_->band))
                                    : QString());
    if (panel_) {
        if (score_) {
            panel_->setScore(*score_);
        } else {
            panel_->close();
        }
    }
    updateGeometry();
    update();
}

void HealthScoreButton::openBreakdown() {
    if (!score_) return;
    if (panel_) {
        panel_->raise();
        return;
    }
    panel_ = new HealthBreakdownPanel(*score_, this);
    // The size must be settled first, since placement uses it to line up the right edges and to
    // check the room below.
    panel_->adjustSize();
    const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
    // screenAt gives null when the button's centre lies on no screen; the primary screen then
    // stands in, and with no screen at all a rectangle of the panel's own size at the button's
    // corner.
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(anchor.topLeft(), panel_->size());
    panel_->setGeometry(HealthBreakdownPanel::placement(anchor, panel_->size(), available));
    panel_->show();
}

QFont HealthScoreButton::labelFont() const {
    return KitText::fontFor(styleFont(TextStyle::caption, FontWeight::medium), KitEnvironment::of(this));
}

QFont HealthScoreButton::figureFont() const {
    return KitText::fontFor(styleFont(TextStyle::callout, FontWeight::bold).monospacedDigits(), KitEnvironment::of(this));
}

QSize HealthScoreButton::sizeHint() const {
    // Without a score the width is reserved for "100". With text advances of 38 and 16 the width
    // comes to 38 + 4 + 16 + 2 × 8 = 74; fractions are rounded up so the figure keeps its full
    // room.
    const QString figure = score_ ? QString::number(score_->value) : QStringLiteral("100");
    const double width = QFontMetricsF(labelFont()).horizontalAdvance(tr("Health")) + kSpace +
                         QFontMetricsF(figureFont()).horizontalAdvance(figure) + 2 * kPadding;
    return {static_cast<int>(std::ceil(width)), kHeight};
}

bool HealthScoreButton::event(QEvent* event) {
    // Both fonts are derived from the environment, so a change there can alter the size hint and
    // the layout has to ask for it again.
    if (event->type() == KitEnvironment::changeEventType()) updateGeometry();
    return QAbstractButton::event(event);
}

void HealthScoreButton::hideEvent(QHideEvent* event) {
    // The breakdown goes with the window that opened it.
    if (panel_) panel_->close();
    QAbstractButton::hideEvent(event);
}

void HealthScoreButton::paintEvent(QPaintEvent*) {
    if (!score_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(qcolor(Color(tokens::inkLabel).opacity(0.14), environment), 1));
    painter.setBrush(qcolor(Color(tokens::inkLabel).opacity(isDown() || panel_ ? 0.14 : 0.06), environment));
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);

    const QString label = tr("Health");
    const QString figure = QString::number(score_->value);
    const QFontMetricsF labelMetrics(labelFont());
    painter.setFont(labelFont());
    painter.setPen(qcolor(tokens::inkMuted, environment));
    const QRectF labelRect(kPadding, 0, labelMetrics.horizontalAdvance(label), height());
    painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft, label);
    painter.setFont(figureFont());
    painter.setPen(qcolor(HealthBreakdownView::bandColor(score_->band), environment));
    painter.drawText(QRectF(labelRect.right() + kSpace, 0, width() - labelRect.right() - kSpace - kPadding, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, figure);
}

}  // namespace vantry
