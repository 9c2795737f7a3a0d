#include "ui/views/SeenRefresh.h"

#include "ui/views/WindowVisibilityWatcher.h"

#include <QWidget>

namespace vantry {

SeenRefresh::SeenRefresh(QWidget* view, std::function<void()> refresh)
    : QObject(view), view_(view), watcher_(new WindowVisibilityWatcher(view)), refresh_(std::move(refresh)) {
    connect(watcher_, &WindowVisibilityWatcher::visibilityChanged, this, [this](bool visible) {
        if (!visible || !pending_) return;
        pending_ = false;
        refresh_();
    });
}

bool SeenRefresh::windowOffScreen(const QWidget* view) {
    const QWidget* window = view->window();
    if (window->windowState() & Qt::WindowMinimized) return true;
    // A window never shown yet is still being made (or drawn offscreen): it refreshes.
    return window->testAttribute(Qt::WA_WState_ExplicitShowHide) && window->isHidden();
}

void SeenRefresh::request() {
    if (windowOffScreen(view_)) {
        pending_ = true;
        return;
    }
    pending_ = false;
    refresh_();
}

}  // namespace vantry
