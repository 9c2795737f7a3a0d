#include "notch/views/NotchPanelWindow.h"

#include "notch/services/NotchSessionWatch.h"
#include "notch/views/NotchAnnouncementView.h"
#include "platform/WindowServer.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitEnvironment.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace vantry {

NotchPanelWindow::NotchPanelWindow() = default;

NotchPanelWindow::~NotchPanelWindow() {
    unwatch();
    close();
}

NotchRect NotchPanelWindow::toYUp(const QRect& rect, int primaryHeight) {
    return {static_cast<double>(rect.x()), static_cast<double>(primaryHeight - rect.y() - rect.height()),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

QRect NotchPanelWindow::fromYUp(const NotchRect& rect, int primaryHeight) {
    return {static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(primaryHeight - rect.y - rect.height)),
            static_cast<int>(std::lround(rect.width)), static_cast<int>(std::lround(rect.height))};
}

int NotchPanelWindow::primaryHeight() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().y() + primary->geometry().height() : 0;
}

std::optional<NotchScreenMeasures> NotchPanelWindow::menuBarScreen() {
    // A Wayland client cannot put a window at a place of its choosing.
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return std::nullopt;
    if (QGuiApplication::screens().isEmpty()) return std::nullopt;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return std::nullopt;
    const int height = primaryHeight();
    return NotchScreenMeasures{toYUp(primary->geometry(), height), toYUp(primary->availableGeometry(), height), 0,
                               std::nullopt, std::nullopt};
}

bool NotchPanelWindow::screenClaimed() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const auto bounds = activeFullScreenWindow();
    if (!primary || !bounds) return false;
    const QPoint centre(static_cast<int>(bounds->x + bounds->width / 2), static_cast<int>(bounds->y + bounds->height / 2));
    return primary->geometry().contains(centre);
}

bool NotchPanelWindow::screenMirrored() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return false;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary && screen->geometry() == primary->geometry()) return true;
    return false;
}

void NotchPanelWindow::build(const NotchPanelRoot& root) {
    ChildSwap::retire(view_);
    view_ = new NotchAnnouncementView(root, window_);
    language_ = root.language;
    view_->setGeometry(window_->rect());
    QObject::connect(view_, &NotchAnnouncementView::shapeChanged, window_, [this] { applyMask(); });
    view_->show();
    applyMask();
}

void NotchPanelWindow::applyScheme(const NotchPanelRoot& root) {
    EnvironmentOverrides overrides = KitEnvironment::overridesOf(window_);
    overrides.colorScheme.reset();
    if (root.scheme == AppearanceMode::dark) overrides.colorScheme = ColorScheme::dark;
    if (root.scheme == AppearanceMode::light) overrides.colorScheme = ColorScheme::light;
    KitEnvironment::setOverrides(window_, overrides);
}

void NotchPanelWindow::applyMask() {
    if (!window_ || !view_) return;
    // Without a compositor nothing outside the card may show.
    const QPolygon outline = view_->shape().toFillPolygon().toPolygon();
    window_->setMask(outline.isEmpty() ? QRegion(0, 0, 1, 1) : QRegion(outline));
}

void NotchPanelWindow::open(const NotchPanelRoot& root, const NotchRect& frame) {
    close();
    window_ = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                        Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint);
    window_->setAttribute(Qt::WA_TranslucentBackground);
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->setObjectName(QStringLiteral("notchPanel"));
    window_->setGeometry(fromYUp(frame, primaryHeight()));
    applyScheme(root);
    build(root);
    window_->show();
}

void NotchPanelWindow::replaceRoot(const NotchPanelRoot& root) {
    if (!window_) return;
    applyScheme(root);
    // Another language starts the views over.
    if (!view_ || root.language != language_) {
        build(root);
        return;
    }
    view_->setRoot(root);
}

void NotchPanelWindow::setFrame(const NotchRect& frame) {
    if (!window_) return;
    window_->setGeometry(fromYUp(frame, primaryHeight()));
    if (view_) view_->setGeometry(window_->rect());
    applyMask();
}

void NotchPanelWindow::close() {
    if (!window_) return;
    // Often asked from inside one of the view's own callbacks.
    window_->hide();
    window_->deleteLater();
    window_ = nullptr;
    view_ = nullptr;
}

void NotchPanelWindow::watch(std::function<void()> withdraw, std::function<void()> screens) {
    unwatch();
    withdraw_ = std::move(withdraw);
    screens_ = std::move(screens);
    watchers_ = std::make_unique<QObject>();
    QObject* context = watchers_.get();
    auto* session = new NotchSessionWatch(context);
    QObject::connect(session, &NotchSessionWatch::changed, context, [this] {
        if (withdraw_) withdraw_();
    });
    auto screensChanged = [this] {
        if (screens_) screens_();
    };
    auto* application = qGuiApp;
    QObject::connect(application, &QGuiApplication::screenAdded, context, screensChanged);
    QObject::connect(application, &QGuiApplication::screenRemoved, context, screensChanged);
    QObject::connect(application, &QGuiApplication::primaryScreenChanged, context, screensChanged);
    for (QScreen* screen : QGuiApplication::screens()) {
        QObject::connect(screen, &QScreen::geometryChanged, context, screensChanged);
        QObject::connect(screen, &QScreen::availableGeometryChanged, context, screensChanged);
    }
    desktop_ = currentDesktop();
    if (desktop_) {
        auto* poll = new QTimer(context);
        poll->setInterval(1000);
        QObject::connect(poll, &QTimer::timeout, context, [this] {
            const auto now = currentDesktop();
            if (now && now != desktop_ && withdraw_) withdraw_();
        });
        poll->start();
    }
}

void NotchPanelWindow::unwatch() {
    // Often asked from inside one of the watchers' own signals.
    if (watchers_) watchers_.release()->deleteLater();
    withdraw_ = nullptr;
    screens_ = nullptr;
    desktop_.reset();
}

}  // namespace vantry
