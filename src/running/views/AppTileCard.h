#pragma once

#include "running/AppTile.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <functional>

namespace vantry {

class KitText;
class MotionScope;
class PauseIconButton;

// One running app as a card (the strip's banner form, 164 square): its icon,
// which pauses the app when held and resumes a paused app with a click, its
// name, what it is doing in a few words and the memory it holds; an amber
// wash for an app that runs without the user, a violet ring while selected,
// a lift while hovered or turned. A click turns the card over to its back
// (Resume for a paused app, Quit, Show details; Escape turns it back): the
// face dims and the back fades in growing from 96 %, with the turn spring
// (at once under Reduce Motion); a
// Control-click picks it into the selection instead. The card decides
// nothing: it calls the actions it was given. (The board's full face, with
// its readings and instruments, comes with the running-apps board.)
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
    };

    AppTileCard(AppTile tile, bool banner, bool isTurned, bool isSelected, Actions actions, QWidget* parent = nullptr);

    void setTile(AppTile tile);
    void setTurned(bool turned);
    void setSelected(bool selected);
    const AppTile& tile() const { return tile_; }
    bool isTurned() const { return turned_; }
    bool isSelected() const { return selected_; }
    bool isHovering() const { return hovering_; }

    // The spoken label: "<name>, paused, still holding <value>" for a paused
    // app, else the name and the tile's short sentence and value.
    QString spokenLabel() const;
    // The selection ring's width now (0 or 2).
    double ringWidth() const;
    // How far the card has turned: 0 on its face, 1 with the back shown. The
    // face dims with it (to 0.45) as the back comes in.
    MotionScope& turnMotion() const { return *turnMotion_; }
    MotionScope& selectionMotion() const { return *ring_; }
    double faceOpacity() const;
    QWidget* back() const { return back_; }
    PauseIconButton* artwork() const { return artwork_; }

    static constexpr int kSide = 164;

    QSize sizeHint() const override { return {kSide, kSide}; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return spokenLabel(); }
    bool exposesChildren() const override { return true; }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildFace();
    void rebuildBack();
    void dimFace();
    double cornerRadius() const { return banner_ ? 18 : 20; }

    AppTile tile_;
    bool banner_;
    bool turned_;
    bool selected_;
    bool hovering_ = false;
    Actions actions_;
    PauseIconButton* artwork_ = nullptr;
    QWidget* face_ = nullptr;
    QWidget* back_ = nullptr;
    MotionScope* ring_;
    MotionScope* turnMotion_;
};

}  // namespace vantry
