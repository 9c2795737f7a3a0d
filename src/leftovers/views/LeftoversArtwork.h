#pragma once

#include <QPainterPath>
#include <QWidget>

class QVariantAnimation;

namespace vantry {

// The four shapes of the leftovers artwork, each a path inside a rectangle.
namespace LeftoverShapes {
QPainterPath folderBack(const QRectF& rect);
QPainterPath folderFront(const QRectF& rect, double tabHeight = 0.16, double tabCrown = 0.3, double tabBase = 0.46,
                         double tabOrigin = 0.1);
QPainterPath paper(const QRectF& rect, double fold = 0.34);
QPainterPath paperFold(const QRectF& rect, double fold = 0.34);
}  // namespace LeftoverShapes

// Three folders side by side, each holding three sheets. When it first
// comes on screen the folders fan out, their fronts tip open (a rotation
// about the horizontal axis through their bottom edge) and the sheets rise,
// one after another; under Reduce Motion everything moves at once, at the
// end state. Painted with no images; hidden from accessibility.
class LeftoversArtwork : public QWidget {
    Q_OBJECT
public:
    explicit LeftoversArtwork(double edge, QWidget* parent = nullptr);

    void setEdge(double edge);
    double edge() const { return edge_; }
    bool isOpened() const { return opened_; }
    // How far one layer has moved (0 closed, 1 open), by its delay in seconds.
    double layerProgress(double delaySeconds) const;
    // Opens now (what coming on screen does).
    void open();

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double edge_;
    bool opened_ = false;
    double elapsed_ = 0;  // seconds since the opening began; large once settled
    QVariantAnimation* clock_;
};

}  // namespace vantry
