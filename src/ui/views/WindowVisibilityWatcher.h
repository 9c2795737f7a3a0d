#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace vantry {

// Whether a widget can be seen: it is shown (with all its ancestors) and its
// window is not minimised. Reports each change once, so endless animations
// start when their widget comes into view and stop when it leaves, its
// window is hidden or minimised. (A window merely covered by others counts as
// visible: the desktop does not tell.) Main thread only.
class WindowVisibilityWatcher : public QObject {
    Q_OBJECT
public:
    explicit WindowVisibilityWatcher(QWidget* widget);

    bool isVisible() const { return visible_; }

signals:
    void visibilityChanged(bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();
    void evaluate();

    QWidget* widget_;
    // The widget's class when the watch began.
    const QMetaObject* type_;
    QPointer<QWidget> window_;
    bool visible_ = false;
};

}  // namespace vantry
