#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vantry {

// The status item's popover: a frameless window 372 wide that hangs below
// the point it is anchored at (above it in the lower half of the screen),
// kept 8 pixels inside the screen's available area. It closes when the user
// clicks elsewhere (a popup window, holding the pointer, a tray's icon
// included; on Wayland, which allows no parentless popup, a tool window
// that closes when the app loses focus), and on Escape. Its content is made at every show and deleted at every close.
// Main thread only.
class PopoverWindow : public QWidget {
    Q_OBJECT
public:
    explicit PopoverWindow(std::function<QWidget*()> makeContent, QWidget* parent = nullptr);

    // Shows the popover hanging from `anchor` (screen coordinates).
    void showAt(const QRect& anchor);
    QWidget* content() const { return content_; }
    // Takes `height` for its content, still hanging from where it was shown.
    void fitContentHeight(int height);

    // Where a popover of `size` hangs from `anchor` on a screen whose
    // available area is `screen`.
    static QRect placement(const QRect& anchor, const QSize& size, const QRect& screen);
    // Where the popover hangs without a tray: the top right corner of a
    // screen's available area (under the desktop's top bar).
    static QRect panelAnchor(const QRect& screen);

    static constexpr int kWidth = 372;
    static constexpr int kInitialHeight = 372;
    static constexpr int kScreenMargin = 8;
    static constexpr int kAnchorGap = 4;

signals:
    void shown();
    void closed();
    // A press outside the popover, which closes it: while it shows, a popup
    // takes every press on the screen, one on the status item too.
    void pressedOutside(QPoint global, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void holdPointer(int tries);
    static constexpr int kPointerTries = 8;
    static constexpr int kPointerRetryMilliseconds = 120;

    std::function<QWidget*()> makeContent_;
    QPointer<QWidget> content_;
    QRect anchor_;
};

}  // namespace vantry
