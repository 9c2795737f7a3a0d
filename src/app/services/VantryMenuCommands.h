#pragma once

#include "app/MenuCommands.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

namespace vantry {

class VantryAppDelegate;

// The menu bar's commands: whether each is enabled (and checked), the Go
// menu's pages, and what each does, all through the application delegate.
// The menus ask again whenever `changed` is emitted. Main thread only.
class VantryMenuCommands : public QObject {
    Q_OBJECT
public:
    explicit VantryMenuCommands(VantryAppDelegate& delegate, QObject* parent = nullptr);

    bool isEnabled(MenuCommand command) const;
    // Only "Keep Awake" has an on/off state.
    std::optional<bool> isChecked(MenuCommand command) const;
    // The sidebar's pages for the current feature flags.
    std::vector<GoMenuItem> goItems() const;

    void perform(MenuCommand command);
    // A Go menu page: the main window, on that page.
    void go(DesktopSection section);

signals:
    // Something the menus show may have changed.
    void changed();

private:
    void freeUpMemory();

    QPointer<VantryAppDelegate> delegate_;
};

}  // namespace vantry
