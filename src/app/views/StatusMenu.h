#pragma once

#include "model/VantryWindow.h"

#include <QString>

#include "model/MountedVolume.h"

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace vantry {

class VantryAppDelegate;
class VantryModel;

// What the menu's entries do beyond changing the model; an empty action
// does nothing.
struct StatusMenuActions {
    std::function<void(VantryWindow)> openWindow;
    std::function<void()> freeUpMemory;
    std::function<void()> scanDiskCategories;
    std::function<void()> checkForUpdates;
    // Keep Awake on (with the options stored) or off.
    std::function<void(bool)> setKeepAwake;
    // One drive of the Eject submenu, and all of them.
    std::function<void(const MountedVolume&)> ejectVolume;
    std::function<void()> ejectAllExternal;
    std::function<void()> quit;

    // Each through the application delegate, while it lives.
    static StatusMenuActions of(VantryAppDelegate& delegate);
};

// The status item's menu: "Open Vantry"; the sidebar's pages with keys 1 to
// 9; "Free Up Memory" (with the amount, enabled only when memory can be
// freed safely), "Scan Disk", the Keep Awake and Eject submenus; Settings,
// About, the update check; Quit. Built from the model as it stands, every
// entry acting through the application delegate. Key equivalents are shown
// with Ctrl for the Command key. Titles from outside (drive names) keep a
// literal "&". Main thread only.
class StatusMenu {
public:
    // Empties the menu and fills it anew.
    static void build(VantryModel& model, const StatusMenuActions& actions, QMenu& menu);
    static void build(VantryAppDelegate& delegate, QMenu& menu);

    // Updates the memory entry of a built menu in place.
    static void refreshMemoryEntry(const VantryModel& model, QMenu& menu);

    // The memory entry of a built menu.
    static QAction* memoryEntry(const QMenu& menu);

    // A title for a menu entry, with "&" kept literal rather than taken for
    // a mnemonic.
    static QString entryTitle(const QString& text);

    // What the Eject submenu lists of the model's volumes: each external
    // drive's id, name and path (their free space, which moves all the time,
    // is not shown).
    static std::vector<std::string> listedDrives(const VantryModel& model);
};

}  // namespace vantry
