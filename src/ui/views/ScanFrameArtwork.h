#pragma once

#include "ui/Color.h"
#include "ui/ScanXRay.h"

#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace vantry {

class WindowVisibilityWatcher;

// The frame a scan draws around the picture of what it reads. Unframed, the
// view is the bare picture, `edge` square. Framed, it is 1.45 × `edge`
// square with the picture centred on a soft plate (`tint` at 3 %, radius
// 0.26 × `edge`), four viewfinder corners stroked in `tint` (2.5 wide), and a
// sweep that moves slowly up and down (0.5 + 0.35 × sin(0.6 t)): a glow band
// (0.52 of the height, `tint` at 18 % in its middle fading to `deepTint`)
// and a line (1.5 high, `tint` at 85 %). Above the sweep the picture shows as
// an x-ray in the plate of the environment's scan effect and scheme (none
// for "off"). The sweep ticks at most 30 times a second, only while framed,
// on screen and with Reduce Motion off; with Reduce Motion it stands at
// 0.48. Hidden from assistive technology.
class ScanFrameArtwork : public QWidget {
    Q_OBJECT
public:
    ScanFrameArtwork(double edge, const Color& tint, const Color& deepTint, bool framed, QWidget* subject,
                     QWidget* parent = nullptr);
    ~ScanFrameArtwork() override;

    void setFramed(bool framed);
    bool framed() const { return framed_; }
    // A new edge for the picture (a stage moving it between its phases); the
    // subject is laid over the new picture square.
    void setEdge(double edge);
    double edge() const { return edge_; }
    QWidget* subject() const { return subject_; }

    // Where the sweep stands (0 top, 1 bottom) and its height in the picture.
    double sweepPosition() const { return position_; }
    double pictureLevel() const;
    // The sweep's clock is ticking.
    bool clockRunning() const { return clock_.isActive(); }
    // The x-ray is drawn over the picture now (framed, with a plate).
    bool drawsXRay() const;
    // The picture as last drawn under the sweep (empty while no x-ray is drawn).
    const QImage& xRayImage() const { return xray_; }

    // The four corners for a rectangle: each an arm, a quarter arc of the
    // radius (at most half the smaller side) and another arm (no longer than
    // what the side leaves).
    static QPainterPath viewfinderCorners(const QRectF& rect, double cornerRadius, double armLength);

    static constexpr double kFramedScale = 1.45;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ScanFrameOverlay;
    void tick();
    void updateClock();
    void refreshXRay();
    QRectF pictureRect() const;

    double edge_;
    Color tint_;
    Color deepTint_;
    bool framed_;
    QPointer<QWidget> subject_;
    QWidget* overlay_;
    WindowVisibilityWatcher* visibility_;
    QTimer clock_;
    double position_ = 0.48;
    ScanXRay::Pixels picture_;  // the subject as last drawn, x-rayed at each tick
    QImage xray_;
};

}  // namespace vantry
