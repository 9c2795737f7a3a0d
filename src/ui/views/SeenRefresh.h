#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace vantry {

class WindowVisibilityWatcher;

// A view's refresh from news of its model, run at once unless its window is
// off screen (minimised, or hidden after it was shown, as when the app rests
// in the status item): then it runs once, when the view is seen again.
// Nothing is laid out or shaped for a window nobody sees. Main thread only.
class SeenRefresh : public QObject {
    Q_OBJECT
public:
    SeenRefresh(QWidget* view, std::function<void()> refresh);

    void request();
    bool pending() const { return pending_; }

    static bool windowOffScreen(const QWidget* view);

private:
    QWidget* view_;
    WindowVisibilityWatcher* watcher_;
    std::function<void()> refresh_;
    bool pending_ = false;
};

}  // namespace vantry
