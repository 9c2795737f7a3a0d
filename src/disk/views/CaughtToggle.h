#pragma once

#include "ui/AnimationSpec.h"

#include <QAbstractButton>

namespace vantry {

class MotionScope;

// "Show them" / "Hide them" in link ink with a chevron that turns a quarter
// while open (a spring, at once under Reduce Motion).
class CaughtToggle : public QAbstractButton {
    Q_OBJECT
public:
    // The chevron's turn.
    static constexpr AnimationSpec kSpring = AnimationSpec::spring(0.22, 1.0);
    explicit CaughtToggle(QWidget* parent = nullptr);
    void setOpen(bool open);
    bool isOpen() const { return open_; }
    // The chevron's turn now, 0 closed to 1 open.
    double turn() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    bool open_ = false;
    MotionScope* turn_;
};

}  // namespace vantry
