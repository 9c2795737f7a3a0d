#pragma once

#include <QWidget>

namespace vantry {

// Lets a window's content run under a transparent title bar (the dashboard
// with its window ground): once the probe is in a window, the window's
// chrome is changed a moment later, and never given back. An invisible
// probe: add it as a child of a view in the window.
class WindowGroundReader : public QWidget {
    Q_OBJECT
public:
    explicit WindowGroundReader(QWidget* view);

protected:
    bool event(QEvent* event) override;

private:
    void apply();
};

}  // namespace vantry
