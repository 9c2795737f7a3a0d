#include "app/views/AppMenuBar.h"

#include "app/services/VantryMenuCommands.h"
#include "ui/views/WindowUndo.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QUndoGroup>

namespace vantry {

namespace {

QString text(std::string_view view) { return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())); }

}  // namespace

AppMenuBar::AppMenuBar(VantryMenuCommands& commands, QWidget* parent) : QMenuBar(parent), commands_(commands) {
    QMenu* application = addMenu(QStringLiteral("Vantry"));
    addEditMenu();
    std::map<MenuPlace, QMenu*> menus{
        {MenuPlace::application, application},
        {MenuPlace::view, addMenu(QStringLiteral("View"))},
        {MenuPlace::actions, addMenu(text(kActionsMenuTitle))},
        {MenuPlace::go, addMenu(text(kGoMenuTitle))},
        {MenuPlace::window, addMenu(QStringLiteral("Window"))},
        {MenuPlace::help, addMenu(QStringLiteral("Help"))},
    };
    goMenu_ = menus[MenuPlace::go];
    for (const auto& entry : kMenuCommands) {
        QMenu* menu = menus[entry.place];
        if (entry.separatorBefore) menu->addSeparator();
        QAction* action = menu->addAction(text(entry.title));
        if (!entry.keys.empty()) action->setShortcut(QKeySequence(text(entry.keys), QKeySequence::PortableText));
        if (commands_.isChecked(entry.command)) action->setCheckable(true);
        MenuCommand command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] { commands_.perform(command); });
        actions_[command] = action;
    }
    goMenu_->addSeparator();
    connect(&commands_, &VantryMenuCommands::changed, this, &AppMenuBar::refresh);
    refresh();
}

// Edit holds the front window's Undo ("Undo Keep File"); there is no Redo.
QMenu* AppMenuBar::addEditMenu() {
    QMenu* edit = addMenu(QStringLiteral("Edit"));
    undo_ = WindowUndo::group().createUndoAction(edit, QStringLiteral("Undo"));
    undo_->setShortcut(QKeySequence::Undo);
    edit->addAction(undo_);
    return edit;
}

QAction* AppMenuBar::action(MenuCommand command) const {
    auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

void AppMenuBar::refresh() {
    for (auto& [command, action] : actions_) {
        action->setEnabled(commands_.isEnabled(command));
        if (auto checked = commands_.isChecked(command)) action->setChecked(*checked);
    }
    rebuildGoPages();
}

void AppMenuBar::rebuildGoPages() {
    auto items = commands_.goItems();
    if (items == shownGoItems_ && !goPages_.empty()) return;
    shownGoItems_ = items;
    for (QAction* page : goPages_) {
        goMenu_->removeAction(page);
        page->deleteLater();
    }
    goPages_.clear();
    for (const auto& item : items) {
        QAction* page = goMenu_->addAction(text(item.title));
        if (!item.keys.empty()) page->setShortcut(QKeySequence(QString::fromStdString(item.keys)));
        DesktopSection section = item.section;
        connect(page, &QAction::triggered, this, [this, section] { commands_.go(section); });
        goPages_.push_back(page);
    }
}

}  // namespace vantry
