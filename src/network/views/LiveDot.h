#pragma once

#include <QWidget>

namespace vantry {

class LivePulse;

// A small green dot that pulses gently while data is live (still under
// Reduce Motion). Hidden from assistive technology.
class LiveDot : public QWidget {
    Q_OBJECT
public:
    explicit LiveDot(QWidget* parent = nullptr);
    LivePulse* pulse() const { return pulse_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LivePulse* pulse_;
};

}  // namespace vantry
