#include "app/views/PopoverBoardCards.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"
#include "ui/views/VantryMark.h"

#include <QMouseEvent>
#include <QPainter>

namespace vantry {

namespace {

constexpr double kPadding = 8;
constexpr double kRadius = 13;

QColor widgetInk(const QWidget* widget, double opacity) {
    return qcolor(Color("widget-ink").opacity(opacity), KitEnvironment::of(widget));
}

void fillCard(QPainter& painter, const QWidget* widget, const QColor& fill) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ContinuousShape::roundedRect(QRectF(widget->rect()), kRadius);
    painter.setClipPath(shape);
    painter.fillPath(shape, fill);
}

bool clicked(const QWidget* widget, QMouseEvent* event) {
    return event->button() == Qt::LeftButton && widget->rect().contains(event->position().toPoint());
}

}  // namespace

// MARK: - Door

PopoverDoorCard::PopoverDoorCard(int count, std::function<void()> action, QWidget* parent)
    : QWidget(parent), count_(count), action_(std::move(action)), hover_(new MotionScope(tokens::hoverEase, 0, this)) {
    setAttribute(Qt::WA_Hover);
    connect(hover_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("door"));
}

void PopoverDoorCard::setCount(int count, std::function<void()> action) {
    count_ = count;
    action_ = std::move(action);
    update();
}

QString PopoverDoorCard::accessibleLabel() const { return tr("Show %1 more readings").arg(count_); }

void PopoverDoorCard::doAccessibleAction(const QString&) {
    if (action_) action_();
}

double PopoverDoorCard::hoverAmount() const { return hover_->value(); }

void PopoverDoorCard::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    hovering_ = true;
    hover_->change(1, KitEnvironment::of(this).reduceMotion);
}

void PopoverDoorCard::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hovering_ = false;
    hover_->change(0, KitEnvironment::of(this).reduceMotion);
}

void PopoverDoorCard::mouseReleaseEvent(QMouseEvent* event) {
    if (clicked(this, event) && action_) {
        action_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PopoverDoorCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double hover = hoverAmount();
    const QColor paper = qcolor(Color("widget-paper"), KitEnvironment::of(this));
    fillCard(painter, this, qcolorBetween(widgetInk(this, 0.05), paper, hover));
    auto ink = [this](double opacity) { return widgetInk(this, opacity); };
    const QRectF area = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    QFont more = kitFont(FontSpec{9, FontWeight::semibold, FontDesign::monospaced});
    more.setCapitalization(QFont::AllUppercase);
    const QFont figure = kitFont(FontSpec{15, FontWeight::semibold});
    const QFontMetricsF mm(more);
    const QFontMetricsF fm(figure);
    const double moreBaseline = area.bottom() - mm.descent();
    painter.setFont(more);
    painter.setPen(ink(0.62));
    painter.drawText(QPointF(area.left(), moreBaseline), tr("more"));
    painter.setFont(figure);
    painter.setPen(ink(0.7));
    painter.drawText(QPointF(area.left(), moreBaseline - mm.ascent() - 1 - fm.descent()), countText());
}

// MARK: - Show less

PopoverShowLessCard::PopoverShowLessCard(int count, std::function<void()> action, QWidget* parent)
    : QWidget(parent), count_(count), action_(std::move(action)) {
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("show-less"));
}

void PopoverShowLessCard::setCount(int count, std::function<void()> action) {
    count_ = count;
    action_ = std::move(action);
    update();
}

void PopoverShowLessCard::doAccessibleAction(const QString&) {
    if (action_) action_();
}

void PopoverShowLessCard::mouseReleaseEvent(QMouseEvent* event) {
    if (clicked(this, event) && action_) {
        action_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PopoverShowLessCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    fillCard(painter, this, widgetInk(this, 0.05));
    const QRectF area = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QColor ink = widgetInk(this, 1);
    const double middle = area.center().y();
    SymbolImage::paint(painter, QRectF(area.left(), middle - 5, 10, 10), "chevron.up", ink);
    const QFont text = kitFont(FontSpec{12.5, FontWeight::regular});
    const QFont number = kitFont(FontSpec{10, FontWeight::regular, FontDesign::monospaced});
    const QFontMetricsF tm(text);
    const QFontMetricsF nm(number);
    painter.setPen(ink);
    painter.setFont(text);
    painter.drawText(QPointF(area.left() + 16, middle + (tm.ascent() - tm.descent()) / 2), tr("Show less"));
    const QString count = QString::number(count_);
    painter.setFont(number);
    painter.drawText(QPointF(area.right() - nm.horizontalAdvance(count), middle + (nm.ascent() - nm.descent()) / 2),
                     count);
}

// MARK: - All clear

PopoverAllClearCard::PopoverAllClearCard(QWidget* parent)
    : QWidget(parent), mark_(new VantryMark(Color(tokens::greenAccent), VantryExpression::pleased, this)) {
    setObjectName(QStringLiteral("all-clear"));
}

void PopoverAllClearCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    mark_->setGeometry(static_cast<int>(kPadding), (height() - 26) / 2, 26, 26);
}

void PopoverAllClearCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    fillCard(painter, this, qcolor(Color("widget-paper"), KitEnvironment::of(this)));
    const double left = kPadding + 26 + 9;
    const QFont head = kitFont(FontSpec{13, FontWeight::semibold});
    const QFont body = kitFont(FontSpec{11, FontWeight::regular});
    const QFontMetricsF hm(head);
    const QFontMetricsF bm(body);
    const double top = (height() - (hm.height() + 1 + bm.height())) / 2;
    const double width = this->width() - left - kPadding;
    painter.setFont(head);
    painter.setPen(widgetInk(this, 0.7));
    painter.drawText(QPointF(left, top + hm.ascent()), TextFit::line(headline(), hm, width, TextCut::none, this));
    painter.setFont(body);
    painter.setPen(widgetInk(this, 1));
    painter.drawText(QPointF(left, top + hm.height() + 1 + bm.ascent()), TextFit::line(line(), bm, width, TextCut::none, this));
}

}  // namespace vantry
