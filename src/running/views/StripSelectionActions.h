#pragma once

#include "running/services/StripSelectionState.h"

#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace vantry {

class AppIconStack;
class HoldToConfirmButton;
class KitText;

// One selected app as the selection bar needs it (id = bundle path).
struct SelectedApp {
    std::string id;
    std::string name;
    std::string bundlePath;
    bool pausable = false;
    friend bool operator==(const SelectedApp&, const SelectedApp&) = default;
};

// The header bar above a strip of running-app tiles. Without a selection it
// shows the strip's title (a link to the strip's page when `openPage` is
// given). With one it adds, at the trailing end, a chip naming the selection
// (up to three icons, the one app's name or "N apps"), hold-to-confirm Pause
// (enabled while any selected app is pausable) and Quit, and a menu with
// "Show details" and "Show in Files" for a single app and "Deselect".
// The group fades in and out with the selection, and a new count fades the
// chip over, with a 0.4 s spring (at once under Reduce Motion). Pure view:
// every action is the caller's.
class StripSelectionActions : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openPage;  // empty: the title is plain text
        std::function<void()> pause;
        std::function<void()> quit;
        std::function<void()> clear;
        std::function<void(const SelectedApp&)> reveal;
        std::function<void(const SelectedApp&)> openApp;
    };

    StripSelectionActions(QString title, Actions actions, QWidget* parent = nullptr);

    // Shows this selection (the selected apps in display order).
    void setSelection(const StripSelection& selection, std::vector<SelectedApp> apps);
    const std::vector<SelectedApp>& apps() const { return apps_; }

    // "Name" for one app, "N apps" for more.
    static QString selectionLabel(const std::vector<SelectedApp>& apps);

    QWidget* titleView() const { return title_; }
    // The chip, the buttons and the menu: shown while anything is selected.
    QWidget* group() const { return group_; }
    QWidget* chip() const { return chip_; }
    KitText* chipLabel() const { return chipLabel_; }
    AppIconStack* chipIcons() const { return icons_; }
    HoldToConfirmButton* pauseButton() const { return pauseButton_; }
    HoldToConfirmButton* quitButton() const { return quitButton_; }
    QToolButton* menuButton() const { return menuButton_; }
    // The menu as it stands for the current selection.
    QMenu* menu() const { return menu_; }

private:
    void rebuildMenu();

    Actions actions_;
    std::vector<SelectedApp> apps_;
    QWidget* title_;
    QWidget* group_;
    QWidget* chip_;
    AppIconStack* icons_;
    KitText* chipLabel_;
    HoldToConfirmButton* pauseButton_;
    HoldToConfirmButton* quitButton_;
    QToolButton* menuButton_;
    QMenu* menu_;
};

}  // namespace vantry
