#pragma once

#include "model/BentoWidget.h"
#include "model/DesktopSection.h"
#include "model/FanMode.h"
#include "overview/BentoCard.h"
#include "overview/BentoLattice.h"
#include "overview/services/OverviewCardsState.h"
#include "ui/AnimationSpec.h"
#include "ui/views/AccessibleControl.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QLabel;
class QMenu;

namespace vantry {

class BentoGhost;
class BentoGridLayout;
class BentoSection;
class BentoWidgetView;
class KitAnimation;
class KitText;
class MotionScope;
class OverviewBoardState;
class OverviewCardsState;
class PageSectionHeader;

// What the board reaches outside itself. A missing callback does nothing.
struct BentoSectionActions {
    // A press on a card: what stands behind it.
    std::function<void(BentoWidget)> open;
    // The card's own action (quit the idle app, restart, open the updater,
    // empty the Trash), given the card as it reads at that moment.
    std::function<void(const BentoCard&)> cardAction;
    std::function<void(FanMode)> setFanMode;
    // "Open <page>" of a card's menu.
    std::function<void(DesktopSection)> openPage;
};

// One round control of the arranging chrome (take off, turn over): a 28
// point disc in the card's ground with its symbol.
class BentoRoundButton : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    BentoRoundButton(const char* symbol, const QString& label, QWidget* parent = nullptr);
    void setPaper(bool paper);
    QSize sizeHint() const override { return {32, 32}; }
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    const char* symbol_;
    bool paper_ = true;
};

// The resize grip on a card's bottom-trailing corner: a curved band along
// the card's corner. A drag past 4 points reports the mean of its horizontal
// and vertical travel since it began on every move, and its end once;
// increment and decrement of the accessibility value step one size.
class BentoResizeGrip : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(double)> travelled;
        std::function<void()> ended;
        std::function<void(int)> nudge;
    };
    BentoResizeGrip(Handlers handlers, QWidget* parent = nullptr);
    void setPaper(bool paper);
    void setSizeValue(WidgetSize size);

    // The band of a grip in `rect`, `thickness` wide, from −2° to 92°.
    static QPainterPath band(const QRectF& rect, double thickness);
    static constexpr double kDrawn = 14;
    static constexpr double kHit = 26;

    QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }
    QString accessibleValue() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Handlers handlers_;
    bool paper_ = true;
    WidgetSize size_ = WidgetSize::small;
    std::optional<QPointF> start_;
    bool dragging_ = false;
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
    BentoCardCell(BentoSection& section, const BentoCard& card, QWidget* parent = nullptr);

    BentoWidget widget() const { return card_.widget; }
    const BentoCard& card() const { return card_; }
    void setCard(const BentoCard& card, WidgetGround ground, WidgetSize size, BentoSpan span, bool editing,
                 bool flipped, bool lifted);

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

    BentoSection& section_;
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

// A widget waiting in the tray: its symbol and title, a violet dot while it
// is a new arrival, and a plus. A click puts it back on the page; a drag
// carries it onto the board.
class BentoTrayChip : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    BentoTrayChip(BentoSection& section, BentoWidget widget, QWidget* parent = nullptr);
    BentoWidget widget() const { return widget_; }
    void setArrival(bool arrival);
    bool arrival() const { return arrival_; }
    void setCarried(bool carried);
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    BentoSection& section_;
    BentoWidget widget_;
    bool arrival_ = false;
    bool carried_ = false;
    bool lifted_ = false;
    std::optional<QPoint> pressAt_;
};

// The back of a turned card: the widget's title and Done, the ground
// (Paper, Ink), the sizes the widget allows, and "Reset this widget" while
// it has a size or ground of its own. Tab and Shift-Tab cycle through its
// controls, Escape turns the card back.
class BentoWidgetBack : public QWidget {
    Q_OBJECT
public:
    enum class ControlKind { done, ground, size, reset };
    struct Control {
        ControlKind kind = ControlKind::done;
        int index = 0;
        friend bool operator==(const Control&, const Control&) = default;
    };

    BentoWidgetBack(BentoSection& section, BentoWidget widget, QWidget* parent = nullptr);
    BentoWidget widget() const { return widget_; }
    void refresh();

    // The focus order: done, the two grounds, the sizes, then reset when
    // the widget is customised.
    static std::vector<Control> controls(BentoWidget widget, bool customised);
    // The control `step` places on from `current`, wrapping; the first when
    // nothing or something outside the order has the focus.
    static std::optional<Control> nextControl(const std::vector<Control>& order, std::optional<Control> current,
                                              int step);

    std::optional<Control> focused() const { return focus_; }
    QAbstractButton* button(Control control) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;

private:
    void setFocusTo(std::optional<Control> control);
    void build();

    BentoSection& section_;
    BentoWidget widget_;
    std::optional<Control> focus_;
    std::vector<std::pair<Control, QAbstractButton*>> buttons_;
};

// The overview's board of cards: the title "Your computer today" with the
// arrange button, the cards packed on the lattice of the lane, and, while
// arranging, the chrome over every card, the back of the turned card and
// the tray of widgets taken off the page. It reads the arrangement from the
// overview cards state and the cards from the board state; every change of
// the arrangement goes through the cards state at once (and so to the
// defaults). Cards glide to their new places when the board re-packs
// (settling while idle, quicker while a card is carried or resized), and a
// dropped card glides onto its place before the carry ends, and a turned
// card's back comes in with the turning spring, and entering arranging
// mode fades the chrome and the tray in; under Reduce Motion everything
// lands at once.
class BentoSection : public QWidget {
    Q_OBJECT
public:
    BentoSection(OverviewCardsState& cards, OverviewBoardState& board, BentoSectionActions actions,
                 QWidget* parent = nullptr);

    static constexpr double kHeaderHeight = 30;
    static constexpr double kHeaderGap = 10;
    // The board's re-layout while idle and a drop's glide; the re-layout
    // while a card is carried or resized.
    static constexpr AnimationSpec kSettleSpring = AnimationSpec::spring(0.25, 1.0);
    static constexpr AnimationSpec kCarrySpring = AnimationSpec::spring(0.2, 0.85);
    // Turning a card to its back; entering arranging mode.
    static constexpr AnimationSpec kTurnSpring = AnimationSpec::spring(0.42, 0.86);
    static constexpr AnimationSpec kArrangeSpring = AnimationSpec::spring(0.55, 0.825);

    OverviewCardsState& cards() const { return cards_; }
    const BentoSectionActions& actions() const { return actions_; }

    double lane() const { return lane_; }
    void setLane(double lane);
    BentoLattice lattice() const;

    // The widgets on the board in reading order (row, then column).
    const std::vector<BentoWidget>& shown() const { return shown_; }
    const std::vector<BentoWidget>& tray() const { return tray_; }
    BentoCardCell* cell(BentoWidget widget) const;
    BentoTrayChip* chip(BentoWidget widget) const;
    QWidget* grid() const { return grid_; }
    QWidget* trayArea() const { return trayArea_; }
    BentoGhost* ghost() const { return ghost_; }
    BentoWidgetBack* back() const { return back_; }
    QAbstractButton* arrangeButton() const { return arrange_; }
    QWidget* header() const { return header_; }
    QWidget* resetLink() const { return resetLink_; }
    KitText* trayEmptyText() const { return trayEmpty_; }
    QWidget* liftedCard() const { return lifted_; }
    // The carried card's opacity: 0.55 over the tray, else 1.
    double liftedOpacity() const;
    BentoGridLayout* gridLayout() const { return gridLayout_; }
    // The glide of a dropped card onto its place (tests step it).
    KitAnimation& landing() const { return *landing_; }

    // Arranging mode, the card turned over.
    bool editing() const;
    void setEditing(bool editing);
    std::optional<BentoWidget> flipped() const { return flipped_; }
    void toggleFlip(BentoWidget widget);

    // The arrangement's writers.
    void setOnPage(BentoWidget widget, bool onPage);
    void setSize(BentoWidget widget, WidgetSize size);
    void setGround(BentoWidget widget, WidgetGround ground);
    void resetWidget(BentoWidget widget);
    void resetBoard();
    // One place left or right among `shown`.
    void move(BentoWidget widget, bool right, const std::vector<BentoWidget>& shown);
    WidgetSize sizeOf(BentoWidget widget) const;
    WidgetGround groundOf(BentoWidget widget) const;

    // The carry of a card or tray chip: points are in the section's own coordinates.
    struct Carry {
        std::optional<BentoWidget> lifted;
        QPointF pointer;
        QPointF grab;
        QSizeF size;
        bool holding = false;
        bool overTray = false;
        std::optional<BentoWidget> over;
        bool fromTray = false;
    };
    const Carry& carry() const { return carry_; }
    void beginCarry(BentoWidget widget, bool fromTray, QPointF grab, QSizeF size);
    void moveCarry(BentoWidget widget, QPointF point);
    void dropCarry(BentoWidget widget);
    void endCarry();

    // The resize grip's reports.
    void resizeTravelled(BentoWidget widget, double distance);
    void resizeEnded();
    void nudgeSize(BentoWidget widget, int steps);

    // The card's menu: on the board, or in the tray.
    QMenu* makeMenu(BentoWidget widget, bool inTray, QWidget* parent);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

public slots:
    void refresh();

signals:
    // The board's height may have changed.
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void write(const std::function<void(struct OverviewArrangement&)>& change);
    void relayout();
    void placeLifted();
    QPixmap cardPicture(BentoWidget widget, QSizeF size);
    QRectF boardFrame() const;

    OverviewCardsState& cards_;
    QPointer<OverviewCardsState> cardsAlive_;
    OverviewBoardState& board_;
    BentoSectionActions actions_;
    double lane_ = 760;
    std::vector<BentoWidget> shown_;
    std::vector<BentoWidget> tray_;
    std::map<BentoWidget, BentoCard> cardMap_;
    std::map<BentoWidget, QPointer<BentoCardCell>> cells_;
    std::map<BentoWidget, QPointer<BentoTrayChip>> chips_;
    std::optional<BentoWidget> flipped_;
    Carry carry_;
    struct Resize {
        BentoWidget widget;
        WidgetSize from;
        int steps = 0;
    };
    std::optional<Resize> resize_;
    int rows_ = 0;

    QWidget* header_;
    PageSectionHeader* title_;
    QAbstractButton* arrange_;
    QWidget* arrivalsDot_;
    QWidget* grid_;
    BentoGridLayout* gridLayout_;
    BentoGhost* ghost_;
    BentoWidgetBack* back_ = nullptr;
    QWidget* trayArea_;
    QWidget* chipArea_;
    KitText* trayEmpty_;
    QWidget* resetLink_;
    QWidget* lifted_;
    KitAnimation* landing_;
    MotionScope* arranging_;
    QPointF landingFrom_;
    QPointF landingTo_;
};

}  // namespace vantry
