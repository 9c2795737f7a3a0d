#pragma once

#include "docket/DocketTask.h"
#include "model/WidgetGround.h"
#include "overview/WidgetTone.h"

#include <QIcon>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

class CapacityBar;
class MotionScope;

enum class DocketCardArrangement { lane, row };

// The figure at the top of a task card, shaped by the task's archetype:
// - culprit: the culprit's icon (or the task's symbol when its first
//   reference gives no picture) and a figure in the tint;
// - roster: a large count, a row of icons and, in a lane, a short value;
// - reclaim: a figure and an eyebrow note over a thin bar of the share at
//   stake (the figure alone in a row);
// - gap: a word over an empty ticked scale (the word alone in a row);
// - toll: a row of icons and, in a lane, a note after a "repeat" symbol.
// In a lane the hero is exactly 34 high; in a row it takes its content's
// height and leaves out its secondary parts and all icons but the first.
// Hovering the card fans a lane's icons out (−9 to −4 apart, on the spring;
// never under Reduce Motion) and, while the card shows its decisions
// button, fades the trailing texts (they keep their place). Decoration for
// assistive technology: the card speaks for it.
class DocketCardHero : public QWidget {
    Q_OBJECT
public:
    DocketCardHero(DocketHero hero, std::vector<WidgetArtworkRef> artwork, std::string glyph,
                   std::optional<std::string> value, DocketCardArrangement arrangement, QWidget* parent = nullptr);

    static constexpr double kLaneHeight = 34;

    void setTone(WidgetTone tone, WidgetGround ground = WidgetGround::paper);
    void setOpening(bool opening);
    void setYieldsCorner(bool yields);
    // A culprit in a crowded row keeps its mark and leaves its figure out.
    void setShowsFigure(bool shows);
    // What the figure adds to the hero's width when it is shown (0 for
    // any hero but a culprit's, whose figure is not all it draws).
    double figureRoom() const;

    DocketCardArrangement arrangement() const { return arrangement_; }
    // The icons drawn (references without a picture left out; one in a row).
    std::size_t iconCount() const { return icons_.size(); }
    // The spacing of the icon row now (negative overlaps).
    double iconOverlap() const;
    // The culprit draws the task's symbol rather than a picture.
    bool drawsGlyph() const;
    // The opacity the yielding trailing texts are drawn at now.
    double trailingOpacity() const;
    // The texts drawn: the figure's value and unit, the count, the word, the
    // trailing value, the eyebrow note (as typed; drawn in capitals).
    QStringList shownTexts() const;
    CapacityBar* shareBar() const { return bar_; }
    QColor tint() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

    // The picture of a reference (apps, files and remembered apps only).
    static std::optional<QIcon> imageOf(const WidgetArtworkRef& ref, double edge);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool lane() const { return arrangement_ == DocketCardArrangement::lane; }
    bool drawsFigure() const { return showsFigure_ || hero_.archetype != DocketArchetype::culprit; }
    QFont figureValueFont() const;
    QFont figureUnitFont() const;
    double iconEdge() const { return lane() ? 32 : 24; }
    // Draws the figure from `x` on `baseline`; answers its width.
    double drawFigure(QPainter* painter, double x, double baseline, const QColor& valueColor,
                      const QColor& unitColor) const;
    double drawIcons(QPainter* painter, double x, double centreY) const;
    double iconsWidth() const;
    void drawEyebrow(QPainter& painter, double right, double baseline, const QColor& color, double opacity) const;
    double eyebrowWidth() const;
    void drawEmptyRule(QPainter& painter, const QRectF& box) const;
    void layoutBar();

    DocketHero hero_;
    std::vector<WidgetArtworkRef> artwork_;
    std::string glyph_;
    std::optional<std::string> value_;
    DocketCardArrangement arrangement_;
    WidgetTone tone_ = WidgetTone::standard;
    WidgetGround ground_ = WidgetGround::paper;
    std::vector<QIcon> icons_;
    bool culpritImage_ = false;
    bool showsFigure_ = true;
    MotionScope* fan_;
    MotionScope* yield_;
    CapacityBar* bar_ = nullptr;
};

}  // namespace vantry
