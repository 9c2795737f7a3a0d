#include "ui/views/WindowTranslucency.h"

#include "platform/WindowServer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <vector>

namespace vantry {

namespace {

// Set on a window this masked, so a compositor's return lifts only ours.
constexpr const char* kMaskedProperty = "vantry.maskedWithoutCompositor";

bool translucent(const QWidget* window) {
    // Qt's XEmbed tray icon sits inside the tray's own window, which draws
    // what lies behind it: masked to its glyph, a click on the glyph's
    // hollow centre fell through to the tray and never reached the app.
    if (window->inherits("QSystemTrayIconSys")) return false;
    return window->isWindow() && window->testAttribute(Qt::WA_TranslucentBackground);
}

}  // namespace

WindowTranslucency::WindowTranslucency() : QObject(QCoreApplication::instance()) {
    onX11_ = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!onX11_) return;
    notice_ = selectionNoticeEvent();
    QCoreApplication::instance()->installNativeEventFilter(this);
    ask();
}

WindowTranslucency& WindowTranslucency::shared() {
    static QPointer<WindowTranslucency> watch;
    if (!watch) watch = new WindowTranslucency;
    return *watch;
}

void WindowTranslucency::forceCompositing(std::optional<bool> compositing) {
    const bool before = this->compositing();
    forced_ = compositing;
    if (!compositing && onX11_) ask();
    if (this->compositing() != before) settle(this->compositing());
}

void WindowTranslucency::ask() {
    if (!onX11_) return;
    // A display that does not answer keeps the last reading.
    const std::optional<bool> running = compositorRunning();
    if (!running || *running == compositing_) return;
    compositing_ = *running;
    if (!forced_) settle(compositing_);
}

void WindowTranslucency::settle(bool compositing) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!translucent(window)) continue;
        if (compositing && window->property(kMaskedProperty).toBool()) {
            window->clearMask();
            window->setProperty(kMaskedProperty, false);
        } else if (!compositing && window->isVisible()) {
            fit(window);
        }
    }
    emit compositingChanged(compositing);
}

bool WindowTranslucency::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!notice_ || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Any selection changing hands may be the compositor's; asking is cheap.
    if ((event->response_type & 0x7f) == *notice_) QTimer::singleShot(0, this, &WindowTranslucency::ask);
    return false;
}

QRegion WindowTranslucency::paintedShape(QWidget* window) {
    const QImage pixels = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull()) return QRegion(window->rect());
    // Each row's runs of pixels with alpha of one half or more, in the
    // window's own points.
    const qreal ratio = pixels.devicePixelRatio() > 0 ? pixels.devicePixelRatio() : 1.0;
    std::vector<QRect> runs;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int start = -1;
        for (int x = 0; x <= pixels.width(); ++x) {
            const bool inside = x < pixels.width() && qAlpha(row[x]) >= 128;
            if (inside && start < 0) start = x;
            if (!inside && start >= 0) {
                runs.push_back(QRectF(start / ratio, y / ratio, (x - start) / ratio, 1 / ratio).toAlignedRect());
                start = -1;
            }
        }
    }
    QRegion shape;
    if (ratio == 1.0) {
        shape.setRects(runs.data(), static_cast<int>(runs.size()));  // sorted rows, apart within each
    } else {
        for (const QRect& run : runs) shape += run;
    }
    return shape;
}

void WindowTranslucency::fit(QWidget* window) {
    // A mask clips what the window renders, so the old one would keep its shape.
    window->clearMask();
    window->setMask(paintedShape(window));
    window->setProperty(kMaskedProperty, true);
}

bool WindowTranslucency::masksWindowOf(const QWidget* widget) {
    return translucent(widget->window()) && !shared().compositing();
}

void WindowTranslucency::shown(QWidget* window) {
    if (!translucent(window)) return;
    WindowTranslucency& watch = shared();
    if (!watch.forced_) watch.ask();
    if (!watch.compositing()) fit(window);
}

void WindowTranslucency::resized(QWidget* window) {
    if (!translucent(window) || !window->isVisible() || shared().compositing()) return;
    // After the layout has placed the children at the new size.
    QTimer::singleShot(0, window, [guarded = QPointer<QWidget>(window)] {
        if (guarded && guarded->isVisible() && !shared().compositing()) fit(guarded);
    });
}

}  // namespace vantry
