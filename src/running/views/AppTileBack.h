#pragma once

#include "running/views/AppTileFace.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QMenu;

namespace vantry {

class HoldToConfirmButton;
class KitText;

// A capsule button on a tile's back: its label 26 high (22 compact), on
// "violet" with white text when prominent, else the label ink at 0.07 with
// label-coloured text. Where its word has no room it draws a symbol alone,
// as wide as it is high, the word still its name and its tool tip.
class TileBackPill : public QAbstractButton {
    Q_OBJECT
public:
    TileBackPill(const QString& label, bool prominent, bool compact, QWidget* parent = nullptr);
    bool isProminent() const { return prominent_; }
    void setSymbolOnly(std::optional<std::string> symbol);
    bool isSymbolOnly() const { return symbol_.has_value(); }
    // The size with its label, whichever it draws.
    QSize labelledSizeHint() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool prominent_;
    bool compact_;
    std::optional<std::string> symbol_;
};

// The back's ellipsis menu: the symbol "ellipsis" (14, or 12 when compact;
// "violet") in a 22 (20) square that takes the press, popping up the
// commands it is given. Help "More actions", read as "More actions for "
// and the app's name.
class AppTileBackMenu : public QToolButton {
    Q_OBJECT
public:
    AppTileBackMenu(const QString& name, bool compact, QMenu* commands, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool compact_;
};

// What a turned tile shows: the app's name, the one thing to know (what
// closing it gives, else its second reading), a note, and the actions:
// Quit (a hold, prominent for an app running without the user), Resume and
// Quit for a paused app, the details button ("info.circle", "More about "
// and the name) and, unless in the banner, the ellipsis menu. A half tile
// gets the compact back: a caption ("Paused, and still holding " and the
// value for a paused app) over one pill and the details button. Every
// button is whole at every size the board makes (AppTileBackFit places the
// parts): what the tile says gives way to the actions. The back decides
// nothing: every action is the card's.
class AppTileBack : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> quit;
        std::function<void()> resume;
        std::function<void()> details;
    };
    // `commands` becomes the menu's content when `showsMenu` (the back takes it).
    AppTileBack(AppTile tile, AppTileLayout layout, bool showsMenu, Actions actions, QMenu* commands,
                QWidget* parent = nullptr);

    bool isCompact() const { return tile_.size == AppTileSize::half; }
    KitText* nameText() const { return name_; }
    KitText* payoffText() const { return payoff_; }
    KitText* captionText() const { return caption_; }
    KitText* noteText() const { return note_; }
    TileBackPill* resumePill() const { return resume_; }
    HoldToConfirmButton* quitPill() const { return quit_; }
    QAbstractButton* detailsButton() const { return details_; }
    AppTileBackMenu* menu() const { return menu_; }

    QSize sizeHint() const override { return {120, 40}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildRegular(bool showsMenu, QMenu* commands);
    void buildCompact(bool showsMenu, QMenu* commands);
    HoldToConfirmButton* makeQuit(bool prominent);
    QAbstractButton* makeDetails();
    // Places every part in the back's box (AppTileBackFit).
    void arrange();
    void arrangeRegular();
    void arrangeCompact();

    AppTile tile_;
    AppTileLayout layout_;
    Actions actions_;
    KitText* name_ = nullptr;
    KitText* payoff_ = nullptr;
    KitText* caption_ = nullptr;
    KitText* value_ = nullptr;
    KitText* readingCaption_ = nullptr;
    KitText* note_ = nullptr;
    TileBackPill* resume_ = nullptr;
    HoldToConfirmButton* quit_ = nullptr;
    QAbstractButton* details_ = nullptr;
    AppTileBackMenu* menu_ = nullptr;
    bool arranging_ = false;
};

}  // namespace vantry
