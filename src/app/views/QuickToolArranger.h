#pragma once

#include "model/QuickToolID.h"
#include "ui/ViewEnvironment.h"
#include "ui/views/AccessibleControl.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QAbstractButton;

namespace vantry {

class MotionScope;
class QuickToolArranger;
class SettingsGroup;
class VantryModel;

// One quick tool's face: its symbol over its short title (caption, medium,
// shrinking to 0.8 before it is cut), both "ink-body", on a "surface-fill"
// square of radius 14 outlined by a hairline. A draggable tile also follows
// a drag of 10 pixels or more, which it hands to its arranger; the More
// tile is only drawn (at 0.45), never dragged.
class QuickToolTile : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    // A draggable tile of `tool`.
    QuickToolTile(QuickToolID tool, QuickToolArranger* arranger, QWidget* parent = nullptr);
    // The More tile.
    explicit QuickToolTile(QWidget* parent = nullptr);

    std::optional<QuickToolID> tool() const { return tool_; }
    QString title() const;
    std::string symbol() const;
    // While its drag runs, the arranger draws the tile where the pointer is.
    void setLifted(bool lifted);

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;

    // Paints a tile face of `symbol` and `title` into `rect`.
    static void paintFace(QPainter& painter, const QRectF& rect, const std::string& symbol, const QString& title,
                          const ViewEnvironment& environment);
    static std::string symbolOf(QuickToolID tool);

    static constexpr double kCornerRadius = 14;
    static constexpr int kDragThreshold = 10;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QuickToolID> tool_;
    QuickToolArranger* arranger_ = nullptr;
    std::optional<QPointF> pressedAt_;  // in the arranger
    bool dragging_ = false;
    bool lifted_ = false;
};

// A grid of tiles: 8 equal columns 8 apart, square tiles, 8 between rows.
// Tiles of tools it already shows glide to their new places when the list
// changes (the quick spring; at once under Reduce Motion).
class QuickToolGrid : public QWidget {
    Q_OBJECT
public:
    QuickToolGrid(QuickToolArranger* arranger, QWidget* parent = nullptr);

    // `glide`: tiles that stay move to their new places on the quick spring.
    void setTools(const std::vector<QuickToolID>& tools, bool withMore, bool glide = false);
    std::vector<QuickToolTile*> tiles() const { return tiles_; }
    QuickToolTile* moreTile() const { return more_; }
    QuickToolTile* tile(QuickToolID tool) const;
    // Where each tile sits once laid out.
    QRect cellRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kColumns = 8;
    static constexpr int kSpacing = 8;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    int count() const { return static_cast<int>(tiles_.size()) + (more_ ? 1 : 0); }

    QuickToolArranger* arranger_;
    std::vector<QuickToolTile*> tiles_;
    QuickToolTile* more_ = nullptr;
    MotionScope* glide_;
    std::map<QuickToolTile*, QRect> from_;
};

// The quick tools arranger of the Menu Bar tab: the tools shown in the
// popover (the first 7 when there are more than 8, then the More tile) and
// those behind "More", both drawn from the one stored order, so a tile
// dragged onto another goes in before it (pointer at or left of its middle)
// or after it, within a group or across; "Reset to default order" puts the
// nine tools back in their own order. Every change goes through the model.
class QuickToolArranger : public QWidget {
    Q_OBJECT
public:
    explicit QuickToolArranger(VantryModel& model, QWidget* parent = nullptr);

    QuickToolGrid* popoverGrid() const { return popover_; }
    QuickToolGrid* moreGrid() const { return more_; }
    QWidget* moreGroup() const { return moreGroup_; }
    QAbstractButton* resetButton() const { return reset_; }
    QuickToolTile* tile(QuickToolID tool) const;
    std::optional<QuickToolID> dragging() const { return dragging_; }
    QPointF dragOffset() const { return dragOffset_; }
    // Each draggable tile's last frame, in the arranger's coordinates.
    const std::map<QuickToolID, QRectF>& toolFrames() const { return frames_; }

    // The drag of a tile: its translation so far, then where it ended (in
    // the arranger's coordinates).
    void dragChanged(QuickToolID tool, QPointF translation);
    void dropTool(QuickToolID tool, QPointF end);
    void recordFrame(QuickToolID tool, const QRectF& frame);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void endDrag();

    VantryModel& model_;
    QuickToolGrid* popover_;
    QuickToolGrid* more_;
    QWidget* moreGroup_;
    QAbstractButton* reset_;
    std::optional<QuickToolID> dragging_;
    QPointF dragOffset_;
    std::map<QuickToolID, QRectF> frames_;
    QWidget* ghost_;
    bool glideNext_ = false;
};

}  // namespace vantry
