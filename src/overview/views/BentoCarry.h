#pragma once

#include "model/BentoWidget.h"
#include "overview/BentoCard.h"
#include "overview/BentoLattice.h"
#include "ui/AnimationSpec.h"

#include <QPixmap>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace vantry {

class BentoCardCell;
class BentoGridLayout;
class BentoTrayChip;
class KitAnimation;
class OverviewCardsState;

// The carry of a card or tray chip: points are in the section's own coordinates.
struct BentoCarryState {
    std::optional<BentoWidget> lifted;
    QPointF pointer;
    QPointF grab;
    QSizeF size;
    bool holding = false;
    bool overTray = false;
    std::optional<BentoWidget> over;
    bool fromTray = false;
};

// What the carry reaches of the board it runs on.
struct BentoCarryReach {
    // The section: its motion setting, and the parent of a card's picture.
    QWidget* section = nullptr;
    QWidget* grid = nullptr;
    BentoGridLayout* gridLayout = nullptr;
    QWidget* trayArea = nullptr;  // a bento::TrayArea
    QWidget* lifted = nullptr;    // a bento::LiftedCard
    KitAnimation* landing = nullptr;
    OverviewCardsState* cards = nullptr;
    const double* lane = nullptr;
    const std::vector<BentoWidget>* shown = nullptr;
    std::function<const BentoCard*(BentoWidget)> cardOf;  // none off the board
    std::function<BentoCardCell*(BentoWidget)> cell;
    std::function<BentoTrayChip*(BentoWidget)> chip;
    std::function<BentoLattice()> lattice;
    std::function<WidgetSize(BentoWidget)> sizeOf;
    std::function<WidgetGround(BentoWidget)> groundOf;
    // The arrangement's writers.
    std::function<void(BentoWidget widget, BentoWidget nextTo)> moveNextTo;
    std::function<void(BentoWidget, bool onPage)> setOnPage;
    std::function<void(BentoWidget, WidgetSize)> setSize;
    std::function<void()> refresh;
    AnimationSpec carrySpring;
    AnimationSpec settleSpring;
};

// The carry of a card or a tray chip across the board, with the picture
// that floats under the pointer and the glide of a dropped card onto its
// place, and the resize grip's steps.
class BentoCarry {
public:
    explicit BentoCarry(BentoCarryReach reach) : reach_(std::move(reach)) {}

    const BentoCarryState& state() const { return carry_; }
    bool resizing() const { return resize_.has_value(); }

    void begin(BentoWidget widget, bool fromTray, QPointF grab, QSizeF size);
    void move(BentoWidget widget, QPointF point);
    void drop(BentoWidget widget);
    void end();
    // The landing's step: the card's way from where it was dropped to its place.
    void land(double progress);
    // The picture under the pointer where the carry holds it, else hidden.
    void placeLifted();

    void resizeTravelled(BentoWidget widget, double distance);
    void resizeEnded();
    void nudgeSize(BentoWidget widget, int steps);

private:
    QPixmap cardPicture(BentoWidget widget, QSizeF size);
    QRectF boardFrame() const;

    BentoCarryReach reach_;
    BentoCarryState carry_;
    struct Resize {
        BentoWidget widget;
        WidgetSize from;
        int steps = 0;
    };
    std::optional<Resize> resize_;
    QPointF landingFrom_;
    QPointF landingTo_;
};

}  // namespace vantry
