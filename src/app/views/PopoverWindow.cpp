#include "app/views/PopoverWindow.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace vantry {

namespace {

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace

PopoverWindow::PopoverWindow(std::function<QWidget*()> makeContent, QWidget* parent)
    : QWidget(parent, onWayland() ? Qt::Tool | Qt::FramelessWindowHint : Qt::Popup | Qt::FramelessWindowHint),
      makeContent_(std::move(makeContent)) {
    setObjectName(QStringLiteral("popover"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    resize(kWidth, kInitialHeight);
    if (onWayland()) {
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive && isVisible()) close();
        });
    }
}

QRect PopoverWindow::placement(const QRect& anchor, const QSize& size, const QRect& screen) {
    const bool below = anchor.center().y() < screen.center().y();
    int x = anchor.center().x() - size.width() / 2;
    int y = below ? anchor.bottom() + 1 + kAnchorGap : anchor.top() - kAnchorGap - size.height();
    const QMargins margin(kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
    return WindowPlacement::inside({size, QPoint(x, y), {}, size}, screen.marginsRemoved(margin));
}

QRect PopoverWindow::panelAnchor(const QRect& screen) {
    return {QPoint(screen.right() - kScreenMargin, screen.top()), QSize(1, 1)};
}

void PopoverWindow::fitContentHeight(int height) {
    if (height == this->height()) return;
    QScreen* screen = anchor_.isValid() ? QGuiApplication::screenAt(anchor_.center()) : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!isVisible() || !screen) {
        resize(kWidth, height);
        return;
    }
    setGeometry(placement(anchor_, QSize(kWidth, height), screen->availableGeometry()));
}

void PopoverWindow::showAt(const QRect& anchor) {
    if (isVisible()) return;
    anchor_ = anchor;
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(anchor.topLeft(), QSize(kWidth, kWidth));
    setGeometry(placement(anchor, QSize(kWidth, height()), available));
    show();
    raise();
    activateWindow();
}

void PopoverWindow::showEvent(QShowEvent* event) {
    // A fresh content at every show.
    if (!content_ && makeContent_) {
        content_ = makeContent_();
        layout()->addWidget(content_);
    }
    QWidget::showEvent(event);
    if (!onWayland()) holdPointer(kPointerTries);
    emit shown();
}

// A popup takes the pointer as it shows, so a press anywhere else comes to
// it. A tray that still holds the pointer from the press that opened it (a
// StatusNotifierItem host, another program) keeps it from the popup: taken
// again once the tray lets go, unless a menu of the popover's has it.
void PopoverWindow::holdPointer(int tries) {
    QTimer::singleShot(kPointerRetryMilliseconds, this, [this, tries] {
        if (!isVisible() || QApplication::activePopupWidget() != this || !windowHandle()) return;
        if (!windowHandle()->setMouseGrabEnabled(true) && tries > 1) holdPointer(tries - 1);
    });
}

void PopoverWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The content may be what closed the popover: it goes once that is over.
    if (QWidget* old = content_.data()) {
        content_ = nullptr;
        old->hide();
        old->deleteLater();
    }
    emit closed();
}

void PopoverWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PopoverWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (!rect().contains(at)) emit pressedOutside(event->globalPosition().toPoint(), event->button(), event->modifiers());
    // A popup closes on a press outside it.
    QWidget::mousePressEvent(event);
}

void PopoverWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    // Opaque and square: a window without a compositor cannot show round corners.
    painter.fillRect(rect(), qcolor(tokens::surfaceFloor, environment));
    painter.setPen(QPen(qcolor(tokens::hairline, environment), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace vantry
