#pragma once

#include "model/BentoWidget.h"
#include "model/DesktopSection.h"
#include "model/FanMode.h"
#include "overview/BentoCard.h"
#include "overview/BentoLattice.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoCarry.h"
#include "overview/views/BentoRefresh.h"
#include "overview/views/BentoTrayChip.h"
#include "overview/views/BentoWidgetBack.h"
#include "ui/AnimationSpec.h"
#include "ui/views/AccessibleControl.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;

namespace vantry {

class BentoCardCell;
class BentoGhost;
class BentoGridLayout;
class BentoTrayChip;
class BentoWidgetBack;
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
    // "Open <page>" of a card's menu, offered only for a page the window
    // offers (a page behind an unset flag is not).
    std::function<void(DesktopSection)> openPage;
    std::function<bool(DesktopSection)> offersPage;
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
    const std::vector<BentoWidget>& shown() const { return refresh_->shown(); }
    const std::vector<BentoWidget>& tray() const { return refresh_->tray(); }
    BentoCardCell* cell(BentoWidget widget) const;
    BentoTrayChip* chip(BentoWidget widget) const;
    QWidget* grid() const { return grid_; }
    QWidget* trayArea() const { return trayArea_; }
    BentoGhost* ghost() const { return ghost_; }
    BentoWidgetBack* back() const { return refresh_->back(); }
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
    using Carry = BentoCarryState;
    const Carry& carry() const { return carry_->state(); }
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
    // A new board from the state: a board whose cards alone read anew hands
    // each changed card its reading and lays out nothing.
    void boardChanged();

signals:
    // The board's height may have changed.
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void write(const std::function<void(struct OverviewArrangement&)>& change);
    void relayout();
    // The grid's height at `width`: its rows, or more while cards glide up
    // into a board that shrank (so none lies outside it on the way).
    int gridHeight(int width) const;

    OverviewCardsState& cards_;
    QPointer<OverviewCardsState> cardsAlive_;
    OverviewBoardState& board_;
    BentoSectionActions actions_;
    // What the cells, the tray's chips and the turned card's back do on the board.
    BentoCardCellActions cellActions_;
    BentoTrayChipActions chipActions_;
    BentoWidgetBackActions backActions_;
    double lane_ = 760;
    std::optional<BentoWidget> flipped_;
    std::unique_ptr<BentoRefresh> refresh_;
    std::unique_ptr<BentoCarry> carry_;

    QWidget* header_;
    PageSectionHeader* title_;
    QAbstractButton* arrange_;
    QWidget* arrivalsDot_;
    QWidget* grid_;
    BentoGridLayout* gridLayout_;
    BentoGhost* ghost_;
    QWidget* trayArea_;
    QWidget* chipArea_;
    KitText* trayEmpty_;
    QWidget* resetLink_;
    QWidget* lifted_;
    KitAnimation* landing_;
    MotionScope* arranging_;
};

}  // namespace vantry
