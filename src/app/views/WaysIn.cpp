#include "app/views/WaysIn.h"

namespace vantry {

namespace {

using Kind = WayIn::Kind;
using Sheet = SheetHost::Sheet;

WayIn menu(MenuCommand command, std::string_view where = {}) { return {Kind::menu, command, std::nullopt, where}; }
WayIn address(AppRoute route) { return {Kind::address, std::nullopt, route, {}}; }
WayIn way(Kind kind, std::string_view where = {}) { return {kind, std::nullopt, std::nullopt, where}; }

Destination sheet(Sheet which, std::vector<WayIn> ways) { return {std::nullopt, which, std::nullopt, std::move(ways)}; }
Destination panel(AppPanel which, std::vector<WayIn> ways) { return {std::nullopt, std::nullopt, which, std::move(ways)}; }

std::vector<Destination> build() {
    std::vector<Destination> all;
    for (DesktopSection section : kAllDesktopSections) {
        // The conversation has no row of its own: a question opens it.
        if (section == DesktopSection::ask) {
            all.push_back({section, std::nullopt, std::nullopt,
                           {way(Kind::pageControl, "a question asked in the Overview's ask band"),
                            way(Kind::pageControl, "the digest's Ask, which says why while no assistant answers")}});
            continue;
        }
        all.push_back({section, std::nullopt, std::nullopt, {way(Kind::sidebar), way(Kind::goMenu)}});
    }
    all.push_back(sheet(Sheet::onboarding, {way(Kind::firstStart)}));
    all.push_back(sheet(Sheet::freeUp, {menu(MenuCommand::freeUpMemory, "something safe to reclaim"),
                                        address(AppRoute::freeMemory)}));
    all.push_back(sheet(Sheet::batterySaver, {menu(MenuCommand::batterySaver)}));
    all.push_back(sheet(Sheet::memoryRescue, {way(Kind::event, "the digest's memory task or a backup notification")}));
    all.push_back(sheet(Sheet::about, {menu(MenuCommand::about)}));
    all.push_back(sheet(Sheet::diskReview, {menu(MenuCommand::reviewSelectedFiles, "files selected on the Disk page"),
                                            way(Kind::pageControl, "the Disk page's Review")}));
    all.push_back(sheet(Sheet::overviewSheet, {way(Kind::overviewCard)}));
    all.push_back(sheet(Sheet::transcripts, {way(Kind::pageControl, "the AI agents page's transcripts")}));
    all.push_back(panel(AppPanel::statusPanel,
                        {menu(MenuCommand::statusPanel), address(AppRoute::panel), way(Kind::trayClick)}));
    all.push_back(panel(AppPanel::settings,
                        {menu(MenuCommand::settings), way(Kind::settingsButton), way(Kind::trayMenu)}));
    all.push_back(panel(AppPanel::buildAware, {address(AppRoute::buildAware)}));
    all.push_back(panel(AppPanel::departureNotice, {way(Kind::event, "an app removed from outside")}));
    all.push_back(panel(AppPanel::healthBreakdown, {way(Kind::panelControl, "the health score, once vitals are sampled")}));
    return all;
}

}  // namespace

const std::vector<Destination>& waysIn() {
    static const std::vector<Destination> table = build();
    return table;
}

std::vector<WayIn> traylessWays(const Destination& destination) {
    std::vector<WayIn> ways;
    for (const WayIn& way : destination.ways) {
        if (!way.needsTray()) ways.push_back(way);
    }
    return ways;
}

}  // namespace vantry
