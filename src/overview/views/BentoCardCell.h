#pragma once

#include "model/BentoWidget.h"
#include "model/FanMode.h"
#include "overview/BentoCard.h"
#include "overview/BentoLattice.h"
#include "ui/views/AccessibleControl.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace vantry {

class BentoResizeGrip;
class BentoRoundButton;
class BentoWidgetView;

// What a card's cell asks of the board it stands on; the board hands it over.
struct BentoCardCellActions {
    // A press, Return or Space on the front: what stands behind the card.
    // None: the card opens nothing.
    std::function<void(BentoWidget)> open;
    // The card's own action, given the card as it reads at that moment, and
    // the fan card's mode. None: nothing happens.
    std::function<void(const BentoCard&)> cardAction;
    std::function<void(FanMode)> setFanMode;
    // One place left or right among the cards on the board.
    std::function<void(BentoWidget, bool right)> move;
    std::function<void(BentoWidget)> takeOff;
    std::function<void(BentoWidget)> toggleFlip;
    // The carry of the card: `grab` in the cell's coordinates, `pointer` on the screen.
    std::function<void(BentoWidget, QPointF grab, QSizeF size)> beginCarry;
    std::function<void(BentoWidget, QPointF pointer)> moveCarry;
    std::function<void(BentoWidget)> dropCarry;
    // The resize grip's reports.
    std::function<void(BentoWidget, double distance)> resizeTravelled;
    std::function<void()> resizeEnded;
    std::function<void(BentoWidget, int steps)> nudgeSize;
    // The card's menu on the board.
    std::function<QMenu*(BentoWidget, QWidget* parent)> makeMenu;
};

// The cell of one slot: the card's front, pressable and focusable (a click,
// Return or Space opens what stands behind it; a press shrinks it to 98.5 %
// unless Reduce Motion is on), with the card's menu on a secondary click.
// While the board is arranged the front takes no clicks: a drag past 4
// points lifts the card, and the chrome (outline, take off, turn over,
// resize grip) lies over it. A turned card shows its front at 45 % and
// ignores clicks. Read as one element, "<title>, <reading>", with the
// actions Open, Move Left, Move Right and Take off.
class BentoCardCell : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    BentoCardCell(BentoCardCellActions actions, const BentoCard& card, QWidget* parent = nullptr);

    BentoWidget widget() const { return card_.widget; }
    const BentoCard& card() const { return card_; }
    void setCard(const BentoCard& card, WidgetGround ground, WidgetSize size, BentoSpan span, bool editing,
                 bool flipped, bool lifted);
    // A new reading of the card, everything else as the last `setCard` gave it.
    void setReading(const BentoCard& card);

    BentoWidgetView* front() const { return front_; }
    bool pressed() const { return pressed_; }
    bool editing() const { return editing_; }
    bool flipped() const { return flipped_; }
    bool lifted() const { return lifted_; }
    BentoRoundButton* removeButton() const { return remove_; }
    BentoRoundButton* editButton() const { return edit_; }
    BentoResizeGrip* grip() const { return grip_; }
    // How far the arranging chrome has faded in.
    void setChromeOpacity(double opacity);

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;
    bool exposesChildren() const override { return true; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setPressed(bool pressed);
    void layOutChildren();
    void endLift();

    BentoCardCellActions actions_;
    BentoCard card_;
    BentoWidgetView* front_;
    QWidget* outline_;
    BentoRoundButton* remove_;
    BentoRoundButton* edit_;
    BentoResizeGrip* grip_;
    bool editing_ = false;
    bool flipped_ = false;
    bool lifted_ = false;
    bool pressed_ = false;
    bool carrying_ = false;
    std::optional<QPoint> pressAt_;
    // What the last setCard was given: the board hands every card again
    // with each reading, and an unchanged one is neither laid out nor painted.
    struct SetWith {
        BentoCard card;
        WidgetGround ground;
        WidgetSize size;
        BentoSpan span;
        bool editing, flipped, lifted;
        friend bool operator==(const SetWith&, const SetWith&) = default;
    };
    std::optional<SetWith> setWith_;
};

}  // namespace vantry
