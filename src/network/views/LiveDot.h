#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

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
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LivePulse* pulse_;
    // The green of the dot's environment, read again when that changes: a
    // beat repaints only these pixels and should not walk the window for it.
    std::optional<QColor> ink_;
    const QImage& disc(qreal pixelRatio);
    QImage disc_;  // made with `ink_`; dropped with it
};

}  // namespace vantry
