#pragma once

#include "running/AppTile.h"
#include "running/views/AppTileFace.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/ShadowPainter.h"

#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace vantry {

class AppTileBack;
class AppTileTurnMark;
class CapturesPress;
class MotionScope;
class PauseIconButton;

// One running app as a card: its face (what the app is doing, in the
// tile's words), its icon, which pauses the app when held and resumes a
// paused app with a click, the turn mark while the pointer is over it, an
// amber wash for an app that runs without the user, a 2-point violet ring
// while selected and a lift while hovered or turned (the host paints the
// shadow the card asks for; the banner draws an edge). A click turns the
// card over to its back (Escape on the back turns it again): the face dims
// to 0.45 and the back fades in growing from 96 %, on the turn spring (at
// once under Reduce Motion); a Control-click picks it into the selection
// instead. The banner form (the strip's) is 164 square with tighter corners,
// padding and icon and a back without the ellipsis menu. The card decides
// nothing: it calls the actions it was given.
class AppTileCard : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> turn;
        std::function<void()> pause;
        std::function<void()> resume;
        std::function<void()> quit;
        std::function<void()> details;
        std::function<void()> pick;
        // The items of the back's ellipsis menu (none in the banner).
        std::function<QMenu*()> commands;

        // The same actions, each turning, pausing, resuming or quitting press
        // calling `hold` first (the board keeps its order under the pointer).
        static Actions holdingFirst(std::function<void()> hold, Actions actions);
    };

    AppTileCard(AppTile tile, bool banner, bool isTurned, bool isSelected, Actions actions, QWidget* parent = nullptr);

    void setTile(AppTile tile);
    void setTurned(bool turned);
    void setSelected(bool selected);
    const AppTile& tile() const { return tile_; }
    bool isBanner() const { return banner_; }
    bool isTurned() const { return turned_; }
    bool isSelected() const { return selected_; }
    bool isHovering() const { return hovering_; }
    AppTileLayout layout() const { return {tile_.size, banner_}; }

    // The spoken label: for a paused app "<name>, paused, still holding
    // <value>"; else the name, the sentence (when there is one) and the lead
    // reading, with the payoff after a full stop when both a sentence and a
    // payoff are there.
    QString spokenLabel() const;
    // The selection ring's width now (0 or 2).
    double ringWidth() const;
    // How far the card has turned: 0 on its face, 1 with the back shown. The
    // face dims with it (to 0.45) as the back comes in.
    MotionScope& turnMotion() const { return *turnMotion_; }
    MotionScope& selectionMotion() const { return *ring_; }
    double faceOpacity() const;
    AppTileFace* face() const { return face_; }
    // The back's content while turned (its container is `back()`).
    AppTileBack* backView() const { return backView_; }
    QWidget* back() const { return back_; }
    PauseIconButton* artwork() const { return artwork_; }
    AppTileTurnMark* turnMark() const { return turnMark_; }
    // The shadow the card casts now: the label ink at 0.13 (amber at 0.22
    // for an app that needs attention), blur 26, 8 down, while hovered or
    // turned; nothing otherwise.
    std::optional<Shadow> liftShadow() const;
    double cornerRadius() const { return banner_ ? 18 : 20; }

    // Measures by layout.
    int padding() const { return banner_ ? 14 : 16; }
    int iconSize() const;
    QPoint iconOrigin() const;
    int turnMarkPadding() const;

    static constexpr int kSide = 164;

    QSize sizeHint() const override { return {kSide, kSide}; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return spokenLabel(); }
    bool exposesChildren() const override { return true; }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

signals:
    // The card's lift changed (the host repaints its shadow).
    void liftChanged();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildFace();
    void refreshArtwork();
    void rebuildBack();
    void placeChrome();
    void dimFace();

    AppTile tile_;
    bool banner_;
    bool turned_;
    bool selected_;
    bool hovering_ = false;
    Actions actions_;
    PauseIconButton* artwork_ = nullptr;
    CapturesPress* captures_ = nullptr;
    int artworkSize_ = 0;
    AppTileFace* face_ = nullptr;
    QWidget* back_ = nullptr;
    AppTileBack* backView_ = nullptr;
    AppTileTurnMark* turnMark_ = nullptr;
    MotionScope* ring_;
    MotionScope* turnMotion_;
};

}  // namespace vantry
