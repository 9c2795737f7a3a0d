#include "app/views/SidebarRow.h"

#include "base/CountWording.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FocusRing.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SelectionRowBackground.h"
#include "ui/views/SelectionSymbol.h"
#include "ui/views/Spinner.h"
#include "ui/views/TextFit.h"
#include "ui/views/VantryButtonStyle.h"

#include "ui/views/ViewText.h"

#include <QAccessibleActionInterface>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

constexpr qreal kContentInset = 18;
constexpr qreal kSpacing = 8;

}  // namespace

SidebarRow::SidebarRow(DesktopSection section, QWidget* parent)
    : QAbstractButton(parent),
      section_(section),
      symbol_(new SelectionSymbol(std::string(symbol(section)), kIconSide, false, this)),
      spinner_(new Spinner(Spinner::Size::small, this)) {
    symbol_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hideFromAccessibility(symbol_);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The kit's ring goes round the wash, where the selection shows.
    FocusRing::setShape(this, SelectionRowBackground::kRadius,
                        QMargins(int(SelectionRowBackground::kInsetX), int(SelectionRowBackground::kInsetY),
                                 int(SelectionRowBackground::kInsetX), int(SelectionRowBackground::kInsetY)));
    setText(viewText(title(section)));
    spinner_->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString SidebarRow::badgeValue(const SidebarBadge& badge) {
    switch (badge.kind) {
        case SidebarBadge::Kind::progress: return tr("Looking");
        case SidebarBadge::Kind::count:
            return QString::fromStdString(formatCountMessage(tr("{count, plural, other {# waiting}}").toStdString(),
                                                             static_cast<std::int64_t>(badge.count)));
        case SidebarBadge::Kind::none: break;
    }
    return {};
}

void SidebarRow::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    symbol_->setSelected(selected);
    KitEnvironment::setOverrides(this, EnvironmentOverrides{.rowIsSelected = selected});
    update();
}

void SidebarRow::setBadge(const SidebarBadge& badge) {
    if (badge == badge_) return;
    badge_ = badge;
    const bool spins = badge.kind == SidebarBadge::Kind::progress && !badge.fraction;
    spinner_->setVisible(spins);
    update();
}

QSize SidebarRow::sizeHint() const { return {SidebarRow::kHeight * 6, kHeight}; }

QString SidebarRow::accessibleLabel() const { return text(); }

QStringList SidebarRow::accessibleActionNames() const { return {QAccessibleActionInterface::pressAction()}; }

void SidebarRow::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction()) click();
}

bool SidebarRow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter: hovering_ = true; update(); break;
        case QEvent::HoverLeave: hovering_ = false; update(); break;
        default: break;
    }
    return QAbstractButton::event(event);
}

void SidebarRow::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QRectF SidebarRow::trailingRect() const {
    const qreal right = width() - kContentInset;
    return {right - kIconSide, (height() - kIconSide) / 2.0, qreal(kIconSide), qreal(kIconSide)};
}

void SidebarRow::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    const QRectF box = trailingRect();
    spinner_->setGeometry(box.toAlignedRect());
    symbol_->setGeometry(QRectF(kContentInset, (height() - kIconSide) / 2.0, kIconSide, kIconSide).toAlignedRect());
}

void SidebarRow::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF row(rect());
    const QRectF wash = SelectionRowBackground::washRect(row);
    constexpr qreal radius = SelectionRowBackground::kRadius;
    // The selection wash, else the hover wash of the kit's buttons.
    if (selected_) {
        SelectionRowBackground::paint(painter, row, true, environment);
    } else if (hovering_ || isDown()) {
        const double opacity =
            VantryButtonStyle().washOpacity(isDown(), hovering_, isEnabled(), environment.increaseContrast);
        painter.fillPath(ContinuousShape::roundedRect(wash, radius),
                         toQColor(environment.color(tokens::inkPrimary.at(opacity))));
    }

    const QRectF icon(kContentInset, (height() - kIconSide) / 2.0, kIconSide, kIconSide);

    // The trailing badge: a ring for a known fraction, a count in a capsule.
    qreal titleRight = width() - kContentInset;
    if (badge_.kind == SidebarBadge::Kind::progress) {
        titleRight = trailingRect().left() - 4;
        if (badge_.fraction) {
            const QRectF ring = trailingRect().adjusted(1.5, 1.5, -1.5, -1.5);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(toQColor(environment.color(tokens::inkLabel.at(0.15))), 2.5));
            painter.drawEllipse(ring);
            QPen arc(toQColor(environment.color(tokens::brand2)), 2.5);
            arc.setCapStyle(Qt::RoundCap);
            painter.setPen(arc);
            painter.drawArc(ring, 90 * 16, -static_cast<int>(std::lround(*badge_.fraction * 360 * 16)));
        }
    } else if (badge_.kind == SidebarBadge::Kind::count) {
        const QFont font =
            KitText::fontFor(styleFont(TextStyle::subheadline, FontWeight::semibold).monospacedDigits(), environment);
        const QString number = QString::number(static_cast<qulonglong>(badge_.count));
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(number);
        const qreal pillWidth = std::max<qreal>(20, textWidth + 12);
        const QRectF pill(width() - kContentInset - pillWidth, (height() - 18) / 2.0, pillWidth, 18);
        painter.fillPath(ContinuousShape::capsule(pill), toQColor(environment.color(tokens::inkLabel.at(0.08))));
        painter.setFont(font);
        painter.setPen(toQColor(environment.color(tokens::inkSecondary)));
        painter.drawText(pill, Qt::AlignCenter, number);
        titleRight = pill.left() - 4;
    }

    const QFont font = KitText::fontFor(styleFont(TextStyle::body), environment);
    painter.setFont(font);
    painter.setPen(toQColor(environment.color(tokens::inkLabel)));
    const qreal titleLeft = icon.right() + kSpacing;
    const QRectF titleBox(titleLeft, 0, std::max<qreal>(0, titleRight - titleLeft), height());
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                     TextFit::line(text(), font, titleBox.width(), TextCut::none, this));
}

}  // namespace vantry
