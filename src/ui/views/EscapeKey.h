#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace vantry {

// Escape for one part of a window: while the focus is inside `scope`, an
// Escape without modifiers runs `onEscape` and goes no further (window-wide
// Escape shortcuts outside the scope do not fire). The innermost scope that
// holds the focus wins. Lives as long as the scope.
class EscapeKey : public QObject {
    Q_OBJECT
public:
    EscapeKey(QWidget* scope, std::function<void()> onEscape);

    // Does what Escape does (for a container that passes its own Escape on).
    void trigger();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onEscape_;
};

}  // namespace vantry
