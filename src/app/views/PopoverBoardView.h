#pragma once

#include "overview/BentoCard.h"
#include "app/PopoverBoardPacking.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

namespace vantry {

// The popover's board: the plan's cells at their places on four columns of
// 80 by 64 with gaps of 8, one card per cell chosen by its face (a widget's
// card with its reading and ground, the door, show-less or all-clear card),
// 344 wide and as tall as the plan's rows. It decides nothing: each card
// gets one way out (a widget card opens its widget, the door expands, the
// show-less card collapses). A card keeps its widget, and with it its hover,
// while its cell id stays in the plan. A hovered widget card casts its
// shadow on the board.
class PopoverBoardView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(BentoWidget)> open;
        // Whether a widget's card opens anything; empty: every card does.
        std::function<bool(BentoWidget)> opens;
        std::function<void()> openDoor;
        std::function<void()> showLess;
    };

    explicit PopoverBoardView(QWidget* parent = nullptr);

    void setBoard(const PopoverBoardPlan& plan, const std::map<BentoWidget, BentoCard>& cards,
                  const std::map<BentoWidget, WidgetGround>& grounds, Actions actions);

    const PopoverBoardPlan& plan() const { return plan_; }
    // The card of a cell id, if the plan has it.
    QWidget* cardFor(const std::string& id) const;

    static constexpr int kColumnWidth = 80;
    static constexpr int kRowHeight = 64;
    static constexpr int kGap = 8;
    static constexpr int kWidth = 344;
    static int heightFor(int rows) { return rows < 1 ? 0 : rows * kRowHeight + (rows - 1) * kGap; }
    static QRect frameOf(const PopoverCell& cell);

    QSize sizeHint() const override { return {kWidth, heightFor(plan_.rows)}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PopoverBoardPlan plan_;
    std::map<std::string, QPointer<QWidget>> cards_;
};

}  // namespace vantry
