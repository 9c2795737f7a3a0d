#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace vantry {

class PressCaptureCounter;

// Marks a small control on a clickable surface as wanting its presses for
// itself: while the pointer is over it, it counts as one holder of the
// surface's `PressCaptureCounter` (found in the control's environment), and
// it gives its hold back when the pointer leaves or the control disappears.
// Outside such a surface it only tracks `owning`.
class CapturesPress : public QObject {
    Q_OBJECT
public:
    explicit CapturesPress(QWidget* control);
    ~CapturesPress() override;

    bool owning() const { return owning_; }

    // The hover handler: the pointer entered (true) or left (false).
    void hoverChanged(bool hovering);
    // The disappear handler.
    void disappeared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* control_;
    bool owning_ = false;
    QPointer<PressCaptureCounter> heldCounter_;
};

}  // namespace vantry
