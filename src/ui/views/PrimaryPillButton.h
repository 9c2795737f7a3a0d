#pragma once

#include "ui/Color.h"
#include "ui/views/PrimaryPillStyle.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class MotionScope;
class PillShadowLayer;

// The kit's call-to-action: a capsule of the tint's vertical gradient with a
// light rim, a tinted glow and a drop shadow (`PrimaryPillSurface`), and a
// semibold label in `ink`: an optional symbol (11 px whatever the size),
// then the title. Sized by `PrimaryPillStyle::Size`; with `fillsWidth` it
// spans the width it is offered. Disabled (through `setEnabled`, as any
// control) it is a flat panel capsule with muted ink and no rim or shadows.
// Hovering shifts the tint (saturation −0.02, brightness +0.03) with the
// hover ease, at once when the desktop reduces motion; pressing shrinks it
// to 0.98 with the press ease (not under Reduce Motion) and drops it 1 px.
// The glow and shadow are drawn around the widget, outside its bounds, so
// layouts see the capsule alone; they need `PrimaryPillSurface::outset()` of
// room in the parent, which cuts whatever falls outside it. They are painted
// by a layer widget of the pill's own just under it in its parent (no
// graphics effect), so the pill paints inside fading pages; whole-widget
// motion (an appear, a scale) still goes on a widget around the pill, which
// carries the layer along.
//
// This is also the pill style for buttons with a label of their own: a
// subclass draws it in `paintLabel` and measures it in `labelWidth`.
class PrimaryPillButton : public QAbstractButton {
    Q_OBJECT
public:
    PrimaryPillButton(const QString& title, PrimaryPillStyle::Size size, const Color& tint, const Color& ink,
                      std::optional<std::string> icon, bool fillsWidth, std::function<void()> action,
                      QWidget* parent = nullptr);
    ~PrimaryPillButton() override;

    PrimaryPillStyle::Size pillSize() const { return size_; }
    const std::optional<std::string>& icon() const { return icon_; }
    bool fillsWidth() const { return fillsWidth_; }
    bool isHovering() const { return hovering_; }

    // What is drawn now: the surface's tint (with the hover shift), the
    // label's colour, the press scale.
    QColor surfaceTint() const;
    QColor foreground() const;
    double drawnScale() const;
    double hoverAmount() const;
    // The layer that paints the glow and shadow (none while the pill has no parent).
    QWidget* shadowLayer() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double kPressedScale = 0.98;
    static constexpr double kHoverSaturation = -0.02;
    static constexpr double kHoverBrightness = 0.03;
    static constexpr double kSymbolSize = 11;
    static constexpr int kSpacing = 8;

protected:
    virtual void paintLabel(QPainter& painter, const QRectF& rect, const QColor& foreground);
    virtual qreal labelWidth() const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovering(bool hovering);
    void repaintAll();
    void followWithShadows();
    void refreshPressed();
    QFont titleFont() const;
    qreal symbolSide() const;

    PrimaryPillStyle::Size size_;
    Color tint_;
    Color ink_;
    std::optional<std::string> icon_;
    bool fillsWidth_;
    bool hovering_ = false;
    bool pressed_ = false;
    MotionScope* hover_;
    MotionScope* scale_;
    QPointer<PillShadowLayer> shadows_;
};

}  // namespace vantry
