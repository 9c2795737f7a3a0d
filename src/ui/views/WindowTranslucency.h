#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRegion>

#include <cstdint>
#include <optional>

class QWidget;

namespace vantry {

// Without a compositor (nobody owns "_NET_WM_CM_S<n>") the X server shows a
// translucent window's clear pixels as they are stored, black: there a
// translucent top-level is masked to the shape it paints, read from its own
// pixels when it shows and after it resizes, so its corners show what lies
// behind. The server is asked at start, whenever a selection changes hands
// (XFIXES notices through Qt's connection) and when such a window shows.
// Other platforms (offscreen, Wayland) always composite. Main thread only.
class WindowTranslucency : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static WindowTranslucency& shared();

    // Whether translucent windows are composited now.
    bool compositing() const { return forced_.value_or(compositing_); }
    // Tests: answers this instead of the server (nothing: the server again).
    void forceCompositing(std::optional<bool> compositing);

    // The KitEnvironment's filter tells of every top-level shown or resized.
    static void shown(QWidget* window);
    static void resized(QWidget* window);

    // Whether `widget` lies in a translucent window masked for want of a
    // compositor: there the server shows a kept half-covered pixel dark, so
    // what paints there paints each pixel opaque or clear.
    static bool masksWindowOf(const QWidget* widget);

    // The part of the window its painting covers (alpha at least one half).
    static QRegion paintedShape(QWidget* window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void compositingChanged(bool compositing);

private:
    WindowTranslucency();
    void ask();
    void settle(bool compositing);
    static void fit(QWidget* window);

    bool onX11_ = false;
    bool compositing_ = true;
    std::optional<bool> forced_;
    std::optional<std::uint8_t> notice_;
};

}  // namespace vantry
