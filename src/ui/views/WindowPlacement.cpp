#include "ui/views/WindowPlacement.h"

#include "ui/views/LivePlant.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantry {

namespace {

// The frame the window manager drew around the last framed window: the
// best guess for a window it has not framed yet.
QMargins& lastFrame() {
    static QMargins frame;
    return frame;
}

int fitted(int wanted, int least, int room) {
    int size = std::min(wanted > 0 ? wanted : least, room);
    return std::max(size, std::min(least, room));
}

int corner(std::optional<int> at, int low, int span, int size) {
    const int high = std::max(low, low + span - size);
    return at ? std::clamp(*at, low, high) : low + (span - size) / 2;
}

bool frameless(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return window->windowFlags().testFlag(Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip ||
           type == Qt::SplashScreen;
}

// The client rectangle a top-level has now: its native window's, which a
// geometry handed in reaches before the widget hears of it.
QRect clientOf(const QWidget* window) {
    if (const QWindow* native = window->windowHandle(); native && native->isVisible()) return native->geometry();
    return window->geometry();
}

// A screen smaller than the least size gets the window it holds: the
// minimum goes down to that, and the main window's content with it.
void lowerLeast(QWidget* window, const QSize& client) {
    const QSize minimum = window->minimumSize();
    if (minimum.width() > client.width() || minimum.height() > client.height())
        window->setMinimumSize(minimum.boundedTo(client));
    auto* main = qobject_cast<QMainWindow*>(window);
    QWidget* content = main ? main->centralWidget() : nullptr;
    if (!content) return;
    const int above = main->menuWidget() && !main->menuWidget()->isHidden() ? main->menuWidget()->sizeHint().height() : 0;
    const QSize room(client.width(), std::max(0, client.height() - above));
    const QSize least = content->minimumSize();
    if (least.width() > room.width() || least.height() > room.height()) content->setMinimumSize(least.boundedTo(room));
}

void setClient(QWidget* window, const QRect& client) {
    // The native window first: a widget that has not heard of a geometry
    // handed in would take the same rectangle for no change.
    if (QWindow* native = window->windowHandle(); native && native->isVisible()) native->setGeometry(client);
    window->setGeometry(client);
}

// Moves (and if need be shrinks) a window so its frame lies inside its
// screen, whatever state it is in; false when it was inside already.
bool moveInside(QWidget* window) {
    if (!window || !window->isWindow()) return false;
    const QMargins frame = WindowPlacement::frameOf(window);
    // The native window and the widget may disagree for a moment (a size the
    // window manager gave that the native window has not reported yet):
    // either one past the edge is moved.
    QRect client = clientOf(window);
    QRect framed = client.marginsAdded(frame);
    QRect area = WindowPlacement::availableAround(framed);
    if (!area.isEmpty() && area.contains(framed)) {
        client = window->geometry();
        framed = client.marginsAdded(frame);
        area = WindowPlacement::availableAround(framed);
    }
    if (area.isEmpty() || area.contains(framed)) return false;
    const WindowPlacement::Wish wish{client.size(), framed.topLeft(), frame, window->minimumSize()};
    const QRect placed = WindowPlacement::inside(wish, area);
    if (placed == client) return false;
    lowerLeast(window, placed.size());
    setClient(window, placed);
    return true;
}

// Watches one shown window until the window manager has framed it, then
// keeps it inside its screen with the real frame.
class FramingWatch final : public QObject {
public:
    FramingWatch(QWidget* window, QWindow* native) : QObject(native), window_(window) { native->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Expose && type != QEvent::Move && type != QEvent::Resize) return false;
        auto* native = static_cast<QWindow*>(watched);
        if (!native->isExposed() && type == QEvent::Expose) return false;
        if (!window_) {
            deleteLater();
            return false;
        }
        const bool framed = !native->frameMargins().isNull() || frameless(window_);
        // After the event is handled, so the window's own idea of its place is current.
        QTimer::singleShot(0, window_, [window = window_] {
            if (window) WindowPlacement::keepInside(window);
        });
        if (framed || ++events_ > kEvents) {
            native->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    // A window manager that draws no frame never gives margins.
    static constexpr int kEvents = 6;
    QPointer<QWidget> window_;
    int events_ = 0;
};

class ShowWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Resize) || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || widget->windowType() == Qt::ToolTip || widget->windowType() == Qt::Desktop)
            return false;
        // A window the window manager never sees (the tray icon a tray
        // embeds) is placed by whoever holds it.
        if (widget->windowFlags().testFlag(Qt::BypassWindowManagerHint) ||
            qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0)
            return false;
        // A size the app gives a shown window (a sheet that grows) is kept
        // inside too; a size the window manager made (a maximise, a restore,
        // the user's drag) arrives from the window system and is left as made.
        if (type == QEvent::Resize) {
            if (!widget->isVisible()) return false;
            if (event->spontaneous() && !LivePlant::planted("keep-inside-maximised")) return false;
            QTimer::singleShot(0, widget, [window = QPointer<QWidget>(widget)] {
                if (!window || !window->isVisible()) return;
                if (LivePlant::planted("keep-inside-maximised")) moveInside(window);
                else WindowPlacement::keepInside(window);
            });
            return false;
        }
        // A dialog not yet placed is centred over its parent by its own show,
        // after this filter, and by the window manager as it maps it: moved
        // before that, it would stay where it was made (the screen's corner),
        // so it is kept inside once it is framed where it was put.
        const bool placesItself = qobject_cast<QDialog*>(widget) && !widget->testAttribute(Qt::WA_Moved);
        if (!placesItself) {
            WindowPlacement::keepInside(widget);
            // A geometry handed in lands once the show is over.
            QTimer::singleShot(0, widget, [window = QPointer<QWidget>(widget)] {
                if (window && window->isVisible()) WindowPlacement::keepInside(window);
            });
        }
        if (QWindow* native = widget->windowHandle(); native && !native->findChild<FramingWatch*>(QString(), Qt::FindDirectChildrenOnly)) {
            new FramingWatch(widget, native);
            // Another screen (or the screen's size changed under it) is a
            // place the app chooses again.
            QObject::connect(native, &QWindow::screenChanged, widget, [window = QPointer<QWidget>(widget)] {
                if (window && window->isVisible()) WindowPlacement::keepInside(window);
            });
        }
        return false;
    }
};

}  // namespace

QRect WindowPlacement::inside(const Wish& wish, const QRect& available) {
    if (available.isEmpty()) return {wish.at.value_or(QPoint()) + QPoint(wish.frame.left(), wish.frame.top()), wish.size};
    const int aroundX = wish.frame.left() + wish.frame.right();
    const int aroundY = wish.frame.top() + wish.frame.bottom();
    const int width = fitted(wish.size.width(), wish.least.width(), std::max(1, available.width() - aroundX));
    const int height = fitted(wish.size.height(), wish.least.height(), std::max(1, available.height() - aroundY));
    const int x = corner(wish.at ? std::optional(wish.at->x()) : std::nullopt, available.left(), available.width(),
                         width + aroundX);
    const int y = corner(wish.at ? std::optional(wish.at->y()) : std::nullopt, available.top(), available.height(),
                         height + aroundY);
    return {x + wish.frame.left(), y + wish.frame.top(), width, height};
}

QRect WindowPlacement::availableAround(const QRect& frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* best = nullptr;
    qint64 most = 0;
    for (QScreen* screen : screens) {
        const QRect common = screen->geometry().intersected(frame);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > most) {
            most = area;
            best = screen;
        }
    }
    if (!best) {
        double nearest = std::numeric_limits<double>::max();
        const QPoint centre = frame.center();
        for (QScreen* screen : screens) {
            const QRect g = screen->geometry();
            const double dx = std::max({g.left() - centre.x(), 0, centre.x() - g.right()});
            const double dy = std::max({g.top() - centre.y(), 0, centre.y() - g.bottom()});
            if (const double distance = std::hypot(dx, dy); distance < nearest) {
                nearest = distance;
                best = screen;
            }
        }
    }
    if (!best) best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
}

QMargins WindowPlacement::frameOf(const QWidget* window) {
    if (frameless(window)) return {};
    // A window manager tells the frame once the window is mapped; until then
    // the native window answers none and the last frame stands in.
    if (const QWindow* native = window->windowHandle()) {
        const QMargins margins = native->frameMargins();
        if (!margins.isNull()) lastFrame() = margins;
        return margins.isNull() ? lastFrame() : margins;
    }
    return lastFrame();
}

QRect WindowPlacement::place(QWidget* window, Wish wish) {
    // A frame given stands in until the window manager has told the real one.
    if (const QMargins known = frameOf(window); !known.isNull() || wish.frame.isNull()) wish.frame = known;
    const QSize framed = wish.size.grownBy(wish.frame);
    QRect area;
    if (wish.at) area = availableAround(QRect(*wish.at, framed));
    else if (const QScreen* screen = window->screen()) area = screen->availableGeometry();
    else area = availableAround(QRect(QPoint(), framed));
    const QRect client = inside(wish, area);
    lowerLeast(window, client.size());
    setClient(window, client);
    return client;
}

bool WindowPlacement::keepInside(QWidget* window) {
    if (!window || !window->isWindow() || madeByTheWindowManager(window)) return false;
    return moveInside(window);
}

bool WindowPlacement::madeByTheWindowManager(const QWidget* window) {
    constexpr Qt::WindowStates kWholeScreen = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (window->windowState().testAnyFlags(kWholeScreen)) return true;
    const QWindow* native = window->windowHandle();
    return native && native->windowStates().testAnyFlags(kWholeScreen);
}

namespace {

QPointer<ShowWatch>& showWatch() {
    static QPointer<ShowWatch> watch;
    return watch;
}

}  // namespace

void WindowPlacement::keepEveryWindowInside() {
    QPointer<ShowWatch>& watch = showWatch();
    if (watch || !qApp) return;
    watch = new ShowWatch(qApp);
    qApp->installEventFilter(watch);
}

void WindowPlacement::stopKeepingEveryWindowInside() { delete showWatch().data(); }

}  // namespace vantry
