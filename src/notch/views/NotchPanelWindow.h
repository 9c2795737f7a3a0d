#pragma once

#include "notch/services/NotchPanelWindowing.h"
#include "notch/views/NotchAnnouncementView.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QTimer;

namespace vantry {

class NotchSessionWatch;

// The panel's window on this desktop: a frameless tool window on top that
// never takes focus, bypasses the window manager and is masked to the
// card's outline (translucent where a compositor draws it), hung from the
// primary screen under its top bar. Converts the controller's y-up
// rectangles to the screen's coordinates once, here. Withdraws on the
// session's changes (NotchSessionWatch), on a desktop switch (X11, checked
// each second while watching) and on screen changes. A native Wayland
// session places no client window: it has no screen to hang from.
class NotchPanelWindow final : public NotchPanelWindowing {
public:
    NotchPanelWindow();
    ~NotchPanelWindow() override;

    std::optional<NotchScreenMeasures> menuBarScreen() override;
    bool screenClaimed() override;
    bool screenMirrored() override;
    void open(const NotchPanelRoot& root, const NotchRect& frame) override;
    void replaceRoot(const NotchPanelRoot& root) override;
    void setFrame(const NotchRect& frame) override;
    void close() override;
    void watch(std::function<void()> withdraw, std::function<void()> screens) override;
    void unwatch() override;

    QWidget* window() const { return window_; }
    NotchAnnouncementView* view() const { return view_; }

    // The primary screen's geometry turned to y-up coordinates and back.
    static NotchRect toYUp(const QRect& rect, int primaryHeight);
    static QRect fromYUp(const NotchRect& rect, int primaryHeight);

private:
    void build(const NotchPanelRoot& root);
    void applyScheme(const NotchPanelRoot& root);
    void applyMask();
    int primaryHeight() const;

    QPointer<QWidget> window_;
    QPointer<NotchAnnouncementView> view_;
    std::string language_;
    std::function<void()> withdraw_;
    std::function<void()> screens_;
    std::unique_ptr<QObject> watchers_;
    std::optional<std::uint32_t> desktop_;
};

}  // namespace vantry
