#pragma once

#include "base/Dates.h"
#include "base/RawEnum.h"
#include "model/BTMItem.h"

#include <array>
#include <string>
#include <vector>

namespace vantry {

// Which startup items the startup page lists; the case order is the menu's.
enum class StartupScope { all, enabled, disabled };

template <>
struct RawNames<StartupScope> {
    static constexpr std::array names{"all", "enabled", "disabled"};
};

std::string title(StartupScope scope);
std::string symbolName(StartupScope scope);
std::string caption(StartupScope scope);
// The kept items in input order (the date is not used).
std::vector<BTMItem> items(StartupScope scope, const std::vector<BTMItem>& all, Date now);

// Where the reading of the startup items stands, tested in this order:
// reading, not read yet, unreadable (helper off or silent), read.
enum class StartupReadState { reading, notReadYet, unreadableHelperOff, unreadableHelperSilent, read };

StartupReadState startupReadState(bool scanning, bool scanned, bool readable, bool helperApproved);
// The page's headline for the state and the number of items read.
std::string startupHeadline(StartupReadState state, std::size_t count);

// The chip of an item's kind ("App", "Autostart", "Agent", "Daemon",
// "Bundle"); empty for an unknown kind, which shows none.
std::string kindLabel(BTMItem::Kind kind);

// The two sections of the list, each only with items: "login" (Open at
// Login) and "background" (Allow in the Background), order kept.
struct StartupSection {
    std::string id;
    std::string title;
    std::string subtitle;
    std::vector<BTMItem> items;
};
std::vector<StartupSection> startupSections(const std::vector<BTMItem>& items, StartupScope scope);

}  // namespace vantry
