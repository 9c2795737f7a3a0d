#pragma once

#include "app/AppURL.h"
#include "app/MenuCommands.h"
#include "model/DesktopSection.h"
#include "app/views/SheetHost.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vantry {

// The windows and panels of the app besides the main window's pages and sheets.
enum class AppPanel { statusPanel, settings, buildAware, departureNotice, healthBreakdown };
inline constexpr std::array kAllAppPanels{AppPanel::statusPanel, AppPanel::settings, AppPanel::buildAware,
                                          AppPanel::departureNotice, AppPanel::healthBreakdown};

// How a user reaches a page, a sheet or a panel.
struct WayIn {
    enum class Kind {
        sidebar,         // the page's row in the main window's sidebar
        goMenu,          // Go ▸ the page
        menu,            // a command of the main window's menu bar
        address,         // a "vantry://" address: a desktop entry's action, a second launch
        settingsButton,  // the sidebar's Settings button
        overviewCard,    // a card of the Overview opened
        pageControl,     // a control on a page, named in `where`
        panelControl,    // a control on the status panel, named in `where`
        firstStart,      // shows by itself at the first start
        event,           // shows by itself when something happens, named in `where`
        trayClick,       // a click on the tray item
        trayMenu,        // the tray item's menu
    };
    Kind kind = Kind::sidebar;
    std::optional<MenuCommand> command;  // menu
    std::optional<AppRoute> route;       // address
    // What must hold first, or where the control or event is; empty when
    // the way works as it stands.
    std::string_view where;

    bool needsTray() const { return kind == Kind::trayClick || kind == Kind::trayMenu; }
};

// One page, sheet or panel and every way in.
struct Destination {
    std::optional<DesktopSection> page;
    std::optional<SheetHost::Sheet> sheet;
    std::optional<AppPanel> panel;
    std::vector<WayIn> ways;
};

// Every page, sheet and panel, in that order, with its ways in. A page
// behind a feature flag is reached the same ways once its flag is on
// ("vantry --defaults write Feature.… true").
const std::vector<Destination>& waysIn();

// The ways that work on a desktop with no tray.
std::vector<WayIn> traylessWays(const Destination& destination);

}  // namespace vantry
