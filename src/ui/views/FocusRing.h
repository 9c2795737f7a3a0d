#pragma once

#include "ui/Rgba.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace vantry {

// The keyboard focus ring, drawn by the kit once for every control: a
// 2 px ring 1 px outside the focused widget's box (less a control's own
// inset), with the control's corner radius (6 unless it says; a capsule
// when the radius reaches half its height), in `focusRingInk` for the
// ground the control stands on, so it stands off that ground by 3:1. One
// lies over each window that holds the focus, takes no pointer events and
// is no element for assistive technology. It follows the widget as it
// moves, scrolls or resizes, cut where a scroll area around it cuts, drawn
// inside the box on a side with no room outside it. It shows while the
// focus is to be seen (`setShowing`, which `KeyboardFocus` decides).
class FocusRing final : public QWidget {
    Q_OBJECT
public:
    // The shape a control's ring takes; kept on the control.
    static void setShape(QWidget* control, qreal radius, QMargins inset = {});
    // The grounds a ring on what `surface` holds crosses (a gradient's
    // ends), where its published ground alone would not say them.
    static void setGrounds(QWidget* surface, std::vector<Rgba> grounds);

    // The ring of `window` (made when first asked); null for no window.
    static FocusRing* of(QWidget* window);
    // The widget the application's ring goes around now; null when none shows.
    static QWidget* ringed();

    // Whether the focus is to be seen, so rings show; rings the focus again.
    static void setShowing(bool showing);
    static bool showing();
    // Rings the application's focus widget again (where it is, whether to show).
    static void refreshFocus();
    // When `watched` moving or changing may move the ring, a refresh soon.
    static void followChange(QObject* watched);

    QWidget* target() const { return target_; }
    // The ring's box in the window's coordinates (the outer edge of the stroke).
    QRect ringBox() const { return geometry(); }

    static constexpr int kWidth = 2;
    static constexpr int kGap = 1;
    static constexpr qreal kRadius = 6;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit FocusRing(QWidget* window);
    void ring(QWidget* target);

    QPointer<QWidget> target_;
    qreal radius_ = kRadius;
};

}  // namespace vantry
