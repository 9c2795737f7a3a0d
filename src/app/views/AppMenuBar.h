#pragma once

#include "app/MenuCommands.h"

#include <QMenuBar>

#include <map>
#include <vector>

class QAction;
class QMenu;

namespace vantry {

class VantryMenuCommands;

// The main window's menu bar: the application menu, View, Actions, Go,
// Window and Help, each item acting through the menu commands. Enabled and
// checked states and the Go menu's pages follow the commands' `changed`; its
// colours (and its menus') follow the scheme the window shows.
class AppMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit AppMenuBar(VantryMenuCommands& commands, QWidget* parent = nullptr);

    QAction* action(MenuCommand command) const;
    QMenu* goMenu() const { return goMenu_; }
    QAction* undoAction() const { return undo_; }

private:
    QMenu* addEditMenu();
    void refresh();
    void rebuildGoPages();

    VantryMenuCommands& commands_;
    std::map<MenuCommand, QAction*> actions_;
    QMenu* goMenu_ = nullptr;
    QAction* undo_ = nullptr;
    std::vector<GoMenuItem> shownGoItems_;
    std::vector<QAction*> goPages_;
};

}  // namespace vantry
