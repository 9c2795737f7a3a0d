#include "gallery/AppsScreens.h"

#include "gallery/GalleryMachine.h"

#include "app/services/VantryModel.h"
#include "apps/AppSizes.h"
#include "apps/FootprintBlindSpots.h"
#include "apps/InstalledAppsScan.h"
#include "apps/PackageManagerUpdates.h"
#include "apps/services/AppsService.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppProfileView.h"
#include "apps/views/DesktopAppsView.h"
#include "apps/views/UninstallListView.h"
#include "disk/services/DiskState.h"
#include "model/services/SettingsState.h"
#include "processes/DesktopAppInventory.h"
#include "app/views/DesktopDashboardView.h"
#include "ui/views/KitEnvironment.h"
#include "apps/FootprintHunt.h"
#include "apps/FootprintMatchKeys.h"
#include "apps/views/FootprintBlindSpotBanner.h"
#include "apps/views/FootprintBreakdownList.h"
#include "files/ScanScope.h"
#include "platform/DesktopApplications.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitText.h"

#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <set>

namespace vantry {

namespace {

const QSize kListSize(720, 980);

// A page holding a list and the selection it edits.
class FootprintPage : public QWidget {
public:
    FootprintPage(const QString& heading, FootprintBreakdownList::Inputs inputs, std::vector<std::string> blindSpots,
                  const std::string& query = {}) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);
        column->addWidget(new KitText(heading, styleFont(TextStyle::title3, FontWeight::semibold), tokens::inkLabel, this));
        if (!blindSpots.empty()) column->addWidget(new FootprintBlindSpotBanner(std::move(blindSpots), this));
        selection_ = FootprintBreakdown(inputs.app.bundlePath, inputs.app.appBytes, inputs.footprint,
                                        inputs.helperAvailable, inputs.outOfReachDomains)
                         .initialSelection();
        list_ = new FootprintBreakdownList(std::move(inputs), Binding<std::set<std::string>>::to(selection_), this);
        list_->setQuery(query);
        column->addWidget(list_, 1);
    }
    FootprintBreakdownList* list() const { return list_; }

private:
    std::set<std::string> selection_;
    FootprintBreakdownList* list_;
};

// The shown desktop application of the gallery's computer with the most
// found, hunted and measured as the app's own page would.
QWidget* machineFootprint() {
    const GalleryMachine& machine = GalleryMachine::shared();
    const DesktopApplications applications(machine.folders());
    const auto entries = applications.entries();
    std::vector<InstalledApp> apps;
    for (const auto& entry : entries) {
        if (entry.noDisplay || entry.value("Type") != "Application") continue;
        std::string id = entry.id.ends_with(".desktop") ? entry.id.substr(0, entry.id.size() - 8) : entry.id;
        InstalledApp app(entry.path, entry.name.empty() ? id : entry.name, entry.path, id, "", 0, 0, {}, std::nullopt,
                         std::nullopt, false, false, "", false, std::nullopt);
        app.executableName = DesktopApplications::execProgram(entry.exec);
        if (auto slash = app.executableName.rfind('/'); slash != std::string::npos) {
            app.executableName.erase(0, slash + 1);
        }
        apps.push_back(std::move(app));
    }
    FootprintBlindSpots::clear();
    std::optional<std::pair<InstalledApp, AppFootprint>> best;
    for (const auto& app : apps) {
        std::set<std::string> siblingIDs;
        std::set<std::string> siblingNames;
        for (const auto& other : apps) {
            if (other.id == app.id) continue;
            if (other.bundleId) siblingIDs.insert(*other.bundleId);
            if (auto token = normalizedToken(other.name); token.size() >= 3) siblingNames.insert(token);
        }
        AppFootprint footprint = huntFootprint(app, siblingIDs, siblingNames, machine.places());
        if (!best || footprint.paths.size() > best->second.paths.size()) best.emplace(app, std::move(footprint));
    }
    if (!best) {
        auto* empty = new QWidget;
        auto* column = new QVBoxLayout(empty);
        column->addWidget(new KitText(QStringLiteral("No desktop application on the gallery's computer"),
                                      styleFont(TextStyle::body), tokens::inkMuted, empty));
        return empty;
    }
    FootprintBreakdownList::Inputs inputs{best->first, measureFootprint(best->second), false, false, {}};
    return new FootprintPage(QString::fromStdString(best->first.name), std::move(inputs),
                             FootprintBlindSpots::allPlaces());
}

AttributedPath sample(std::string path, std::int64_t bytes, AttributionEvidence evidence, std::string domain,
                      bool privileged = false) {
    return {std::move(path), bytes, evidence, confidence(evidence), "", std::move(domain), privileged};
}

FootprintBreakdownList::Inputs sampleInputs() {
    InstalledApp app("/usr/share/applications/org.inkscape.Inkscape.desktop", "Inkscape",
                     "/usr/share/applications/org.inkscape.Inkscape.desktop", "org.inkscape.Inkscape", "1.2.2",
                     186'000'000, 0, {}, std::nullopt, std::nullopt, false, false, "Inkscape Project", false,
                     std::nullopt);
    AppFootprint footprint;
    footprint.bundlePath = app.bundlePath;
    footprint.paths = {
        sample("~/.var/app/org.inkscape.Inkscape", 412'000'000, AttributionEvidence::containerMetadata, "Container"),
        sample("~/.config/inkscape", 2'400'000, AttributionEvidence::appPrivateName, "Application Support"),
        sample("~/.local/share/inkscape", 18'700'000, AttributionEvidence::appPrivateName, "Application Support"),
        sample("~/.cache/inkscape", 96'500'000, AttributionEvidence::normalizedName, "Cache"),
        sample("~/.cache/inkscape-thumbnails", 3'100'000, AttributionEvidence::embeddedName, "Cache"),
        sample("~/.local/state/inkscape", 81'000, AttributionEvidence::normalizedName, "Log"),
        sample("~/.config/autostart/org.inkscape.Inkscape.desktop", 402, AttributionEvidence::bundleIDAnchored,
               "Launch Agent"),
        sample("/var/cache/inkscape", 7'700'000, AttributionEvidence::normalizedName, "Cache (system)", true),
        sample("/etc/systemd/system/inkscape-sync.service", 512, AttributionEvidence::embeddedName, "Launch Daemon",
               true),
    };
    return {app, footprint, false, false, {"Launch Daemon"}};
}

// The gallery's computer's apps, startup items, pending updates and one
// app's files, read once for every screen that shows them (no service runs,
// nothing is written).
struct MachineApps {
    std::vector<InstalledApp> installed;
    std::vector<BTMItem> startup;
    std::vector<AppUpdate> updates;
    std::optional<std::pair<std::string, AppFootprint>> profile;
    // The app with the longest name, for a page of its own.
    std::optional<std::pair<std::string, AppFootprint>> longestNamed;
};

AppFootprint measuredFootprint(const InstalledApp& app, const std::vector<InstalledApp>& installed) {
    std::set<std::string> siblingIDs;
    for (const InstalledApp& other : installed)
        if (other.id != app.id && other.bundleId) siblingIDs.insert(*other.bundleId);
    return huntFootprint(app, siblingIDs, {}, GalleryMachine::shared().places());
}

const MachineApps& machineApps() {
    static const MachineApps taken = [] {
        const GalleryMachine& machine = GalleryMachine::shared();
        MachineApps apps;
        auto commands = machine.commands();
        const AppPlaceRoots places = machine.placeRoots();
        const auto folders = machine.folders();
        const DesktopApplications desktop(folders);
        AppsScanner::InstalledAppsSources sources;
        sources.desktop = &desktop;
        sources.processes = &machine.processes();
        sources.desktopSources = machine.desktopSources();
        sources.places = places;
        sources.lastUse = machine.lastUse();
        // The made-up computer records no apt answers: its packages keep the sizes they state.
        apps.installed = AppsScanner::fillAppSizes(
            AppsScanner::scanInstalledApps({machine.root() + "/Applications", places.home + "/Applications"}, sources),
            {});
        apps.startup = AppsService::parseStartupItems(*commands, places, folders).items;
        apps.updates = AppUpdateFeeds::packageManagerUpdates(*commands, [&] {
                           return DesktopAppInventory::read(desktop, machine.desktopSources());
                       }).updates;
        // The profile of the app that keeps the most.
        for (const InstalledApp& app : apps.installed) {
            AppFootprint footprint = measuredFootprint(app, apps.installed);
            if (!apps.profile || footprint.paths.size() > apps.profile->second.paths.size())
                apps.profile.emplace(app.id, std::move(footprint));
        }
        if (apps.profile) apps.profile->second = measureFootprint(apps.profile->second);
        const auto longest = std::ranges::max_element(
            apps.installed, {}, [](const InstalledApp& app) { return QString::fromStdString(app.name).size(); });
        if (longest != apps.installed.end())
            apps.longestNamed.emplace(longest->id, measureFootprint(measuredFootprint(*longest, apps.installed)));
        return apps;
    }();
    return taken;
}

constexpr QSize kWindowSize{1180, 800};

// The main window on a page, over a model holding the gallery's computer's apps.
DesktopDashboardView* appsWindow(DesktopSection section) {
    const MachineApps& machine = machineApps();
    auto* model = new VantryModel;
    model->setNeedsOnboarding(false);
    AppsState& apps = model->apps();
    apps.setInstalled(machine.installed);
    apps.setStartupItems(machine.startup);
    apps.setStartupScanned(true);
    apps.setStartupReadable(true);
    // The package system's half of the updates reading: this machine's
    // package lists hold no upgrade.
    apps.updatesWaiting().setSystemUpdates({});
    apps.setUpdates(machine.updates);
    apps.setUpdatesChecked(true);
    apps.updateSources = &GalleryMachine::updateSources;
    for (const auto& shown : {machine.profile, machine.longestNamed})
        if (shown) apps.setFootprint(shown->first, shown->second);
    model->navigate(section);
    auto* view = new DesktopDashboardView(*model);
    model->setParent(view);
    KitEnvironment::setOverrides(view, {.reduceMotion = true});
    return view;
}

// A recorded machine with more to show than this one: twelve installed
// apps of every kind of mark, and startup items of both sections.
void recorded(VantryModel& model) {
    using namespace std::chrono_literals;
    const Date now = std::chrono::system_clock::now();
    struct Row {
        const char* id;
        const char* name;
        const char* developer;
        std::int64_t bytes;
        int usedDaysAgo;  // -1: never
        bool broken;
    };
    const Row rows[] = {
        {"org.gimp.GIMP", "GIMP", "The GIMP team", 412'000'000, 2, false},
        {"org.inkscape.Inkscape", "Inkscape", "Inkscape Project", 186'000'000, 40, false},
        {"org.mozilla.firefox", "Firefox", "Mozilla", 268'000'000, 0, false},
        {"org.libreoffice.LibreOffice", "LibreOffice", "The Document Foundation", 1'420'000'000, 5, false},
        {"org.videolan.VLC", "VLC", "VideoLAN", 98'000'000, 120, false},
        {"org.blender.Blender", "Blender", "Blender Foundation", 980'000'000, -1, false},
        {"com.obsproject.Studio", "OBS Studio", "OBS Project", 310'000'000, 14, false},
        {"org.gnome.Calculator", "Calculator", "The GNOME Project", 4'200'000, 1, false},
        {"org.kde.kdenlive", "Kdenlive", "KDE", 240'000'000, -1, true},
        {"org.audacityteam.Audacity", "Audacity", "Audacity Team", 64'000'000, 300, false},
        {"org.gnome.Maps", "Maps", "The GNOME Project", 12'000'000, 60, false},
        {"com.dunmarrow.vantry", "Vantry", "Dunmarrow", 48'000'000, 0, false},
    };
    std::vector<InstalledApp> apps;
    for (const Row& row : rows) {
        const std::string path = GalleryMachine::shared().entryPath(std::string(row.id) + ".desktop");
        std::optional<Date> used;
        if (row.usedDaysAgo >= 0) used = now - 24h * row.usedDaysAgo - 2h;
        apps.emplace_back(path, row.name, path, row.id, "1.0", row.bytes, row.bytes / 5, std::vector<std::string>{},
                          used, now - 24h * 90, false, false, row.developer, row.broken, std::nullopt);
    }
    AppsState& state = model.apps();
    state.setInstalled(apps);
    auto item = [](const char* id, const char* name, BTMItem::Kind kind, BTMItem::Section section, bool enabled,
                   const char* path) {
        BTMItem made;
        made.id = id;
        made.name = name;
        made.identifier = id;
        made.kind = kind;
        made.section = section;
        made.enabled = enabled;
        made.plistPath = path;
        return made;
    };
    state.setStartupItems({
        item("autostart:firefox", "Firefox", BTMItem::Kind::app, BTMItem::Section::openAtLogin, true,
             "/home/sam/.config/autostart/org.mozilla.firefox.desktop"),
        item("autostart:syncthing", "Syncthing", BTMItem::Kind::loginItem, BTMItem::Section::openAtLogin, false,
             "/home/sam/.config/autostart/syncthing-start.desktop"),
        item("user:pipewire.service", "pipewire", BTMItem::Kind::agent, BTMItem::Section::allowInBackground, true,
             "/usr/lib/systemd/user/pipewire.service"),
        item("system:cups.service", "cups", BTMItem::Kind::daemon, BTMItem::Section::allowInBackground, true,
             "/lib/systemd/system/cups.service"),
        item("system:bluetooth.service", "bluetooth", BTMItem::Kind::daemon, BTMItem::Section::allowInBackground, false,
             "/lib/systemd/system/bluetooth.service"),
    });
    state.setStartupScanned(true);
    state.setStartupReadable(true);
}

DesktopDashboardView* recordedWindow(DesktopSection section) {
    auto* model = new VantryModel;
    model->setNeedsOnboarding(false);
    recorded(*model);
    model->navigate(section);
    auto* view = new DesktopDashboardView(*model);
    model->setParent(view);
    KitEnvironment::setOverrides(view, {.reduceMotion = true});
    return view;
}

QWidget* recordedAppsPage(CollectionLayout layout) {
    DesktopDashboardView* view = recordedWindow(DesktopSection::apps);
    if (auto* page = qobject_cast<DesktopAppsView*>(view->page())) {
        page->list()->showLayout(layout);
        page->setSelecting(layout == CollectionLayout::grid);
        if (layout == CollectionLayout::grid) {
            const GalleryMachine& machine = GalleryMachine::shared();
            page->setSelection({QString::fromStdString(machine.entryPath("org.gimp.GIMP.desktop")),
                                QString::fromStdString(machine.entryPath("org.blender.Blender.desktop"))});
        }
    }
    return view;
}

QWidget* appsPage(CollectionLayout layout, bool selecting) {
    DesktopDashboardView* view = appsWindow(DesktopSection::apps);
    if (auto* page = qobject_cast<DesktopAppsView*>(view->page())) {
        page->list()->showLayout(layout);
        if (selecting) {
            page->setSelecting(true);
            std::set<QString> picked;
            for (const InstalledApp& app : page->list()->shownApps()) {
                if (picked.size() == 3) break;
                picked.insert(QString::fromStdString(app.id));
            }
            page->setSelection(picked);
        }
    }
    return view;
}

// MARK: - Uninstall review and run

AttributedPath leftover(std::string path, std::int64_t bytes, AttributionEvidence evidence, std::string domain,
                        bool privileged = false) {
    return {std::move(path), bytes, evidence, confidence(evidence), "", std::move(domain), privileged};
}

InstalledApp fixtureBundle(const std::string& name, std::int64_t bytes, bool running = false) {
    const std::string path = "/Applications/" + name + ".app";
    return InstalledApp(path, name, path, "com.example." + name, "2.1", bytes, 0, {}, std::nullopt, std::nullopt, false,
                        running, "Example Makers", false, std::nullopt);
}

// The main window with the uninstall review open over it, judging paths by
// the gallery computer's places and measuring its disk.
DesktopDashboardView* reviewWindow(const std::function<void(AppsState&)>& fill) {
    const GalleryMachine& machine = GalleryMachine::shared();
    auto* model = new VantryModel;
    model->setNeedsOnboarding(false);
    if (auto disk = machine.capacity("/"))
        model->apps().setReviewDrive({static_cast<std::int64_t>(disk->totalBytes),
                                      static_cast<std::int64_t>(disk->availableBytes)});
    fill(model->apps());
    auto* view = new DesktopDashboardView(*model, nullptr, &machine.places());
    model->setParent(view);
    KitEnvironment::setOverrides(view, {.reduceMotion = true});
    return view;
}

// Two bundles with what they left in the computer's home.
void fixtureReview(AppsState& apps) {
    const std::string& home = GalleryMachine::shared().home();
    apps.setInstalled({fixtureBundle("Sketchpad", 412'000'000, true), fixtureBundle("Tinker", 86'000'000)});
    AppFootprint sketchpad;
    sketchpad.paths = {
        leftover(home + "/.config/com.example.Sketchpad", 38'000'000, AttributionEvidence::bundleIDAnchored,
                 "Application Support"),
        leftover(home + "/.cache/com.example.Sketchpad", 221'000'000, AttributionEvidence::bundleIDAnchored, "Caches"),
        leftover(home + "/.local/state/Sketchpad/logs", 4'100'000, AttributionEvidence::appPrivateName, "Logs"),
        leftover(home + "/.local/share/sketchpad-brushes", 12'400'000, AttributionEvidence::normalizedName,
                 "Application Support"),
        leftover("/var/cache/sketchpad", 8'000'000, AttributionEvidence::bundleIDAnchored, "Caches", true),
    };
    AppFootprint tinker;
    tinker.paths = {
        leftover(home + "/.config/tinker", 120'000, AttributionEvidence::appPrivateName, "Preferences"),
        leftover(home + "/.local/share/example-makers", 3'000'000, AttributionEvidence::teamID, "Application Support"),
    };
    apps.setFootprints({{"/Applications/Sketchpad.app", sketchpad}, {"/Applications/Tinker.app", tinker}});
    apps.setReviewIDs(std::set<std::string>{"/Applications/Sketchpad.app", "/Applications/Tinker.app"});
    apps.setReviewExpanded({"/Applications/Sketchpad.app"});
}

// Two of the gallery's computer's desktop apps that keep the most, reviewed only.
void machineReview(AppsState& apps) {
    const MachineApps& machine = machineApps();
    std::vector<std::pair<InstalledApp, AppFootprint>> kept;
    for (const InstalledApp& app : machine.installed) kept.emplace_back(app, measuredFootprint(app, machine.installed));
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.second.paths.size() > b.second.paths.size(); });
    if (kept.size() > 2) kept.erase(kept.begin() + 2, kept.end());
    apps.setInstalled(machine.installed);
    std::set<std::string> ids;
    for (auto& [app, footprint] : kept) {
        apps.setFootprint(app.id, measureFootprint(footprint));
        ids.insert(app.id);
    }
    apps.setReviewIDs(ids);
    if (!kept.empty()) apps.setReviewExpanded({kept.front().first.id});
}

// The fixture review once its hold was committed: mid-run, or finished with a failure.
void fixtureRun(AppsState& apps, bool finished) {
    fixtureReview(apps);
    apps.setInstalled({fixtureBundle("Sketchpad", 412'000'000, true), fixtureBundle("Tinker", 86'000'000),
                       fixtureBundle("Foozle", 1'200'000'000)});
    apps.setReviewIDs(std::set<std::string>{"/Applications/Sketchpad.app", "/Applications/Tinker.app",
                                            "/Applications/Foozle.app"});
    UninstallRun run;
    run.begin(apps.installed(), 1'960'000'000, 500'000'000'000, 120'000'000'000, DisposalPreference::trash);
    const auto& ids = run.order;
    if (finished) {
        run.stages[ids[0]] = UninstallStage::done("Moved to the Trash \u00B7 4 related files");
        run.stages[ids[1]] = UninstallStage::failed("The administrator prompt was dismissed, so nothing was removed.");
        run.stages[ids[2]] = UninstallStage::done("Moved to the Trash \u00B7 1 related file");
        run.freedBytes = 1'700'000'000;
        run.finish(std::nullopt);
    } else {
        run.stages[ids[0]] = UninstallStage::done("Moved to the Trash \u00B7 4 related files");
        run.stages[ids[1]] = UninstallStage::working("Moving Tinker to the Trash\u2026");
        run.freedBytes = 680'000'000;
    }
    apps.setUninstallRun(std::move(run));
}

QWidget* profilePage(const std::optional<std::pair<std::string, AppFootprint>>& shown) {
    DesktopDashboardView* view = appsWindow(DesktopSection::apps);
    if (shown) view->pushRoute(SectionRoute::appProfile(shown->first));
    return view;
}

}  // namespace

std::vector<Screen> appsScreens() {
    std::vector<Screen> screens;
    screens.push_back({"apps", [] { return appsPage(CollectionLayout::list, false); }, kWindowSize});
    screens.push_back({"apps-grid", [] { return appsPage(CollectionLayout::grid, false); }, kWindowSize});
    screens.push_back({"apps-selection", [] { return appsPage(CollectionLayout::grid, true); }, kWindowSize});
    screens.push_back({"app-profile", [] { return profilePage(machineApps().profile); }, kWindowSize});
    screens.push_back(
        {"app-profile-long-name", [] { return profilePage(machineApps().longestNamed); }, kWindowSize});
    screens.push_back({"updates", [] { return appsWindow(DesktopSection::updates); }, kWindowSize});
    screens.push_back({"startup", [] { return appsWindow(DesktopSection::startup); }, kWindowSize});
    screens.push_back({"apps-recorded", [] { return recordedAppsPage(CollectionLayout::list); }, kWindowSize});
    screens.push_back(
        {"apps-recorded-selection", [] { return recordedAppsPage(CollectionLayout::grid); }, kWindowSize});
    screens.push_back({"startup-recorded", [] { return recordedWindow(DesktopSection::startup); }, kWindowSize});
    screens.push_back({"footprint-live", [] { return machineFootprint(); }, kListSize});
    screens.push_back({"uninstall-review", [] { return reviewWindow(fixtureReview); }, kWindowSize});
    screens.push_back({"uninstall-review-here", [] { return reviewWindow(machineReview); }, kWindowSize});
    screens.push_back(
        {"uninstall-run", [] { return reviewWindow([](AppsState& apps) { fixtureRun(apps, false); }); }, kWindowSize});
    screens.push_back({"uninstall-run-failed", [] { return reviewWindow([](AppsState& apps) { fixtureRun(apps, true); }); },
                       kWindowSize});
    screens.push_back({"footprint-sample",
                       [] {
                           return new FootprintPage(QStringLiteral("Inkscape"), sampleInputs(),
                                                    {"~/.cache/inkscape", "/var/cache/inkscape",
                                                     "~/.local/share/inkscape/extensions", "~/.config/inkscape/fonts"});
                       },
                       kListSize});
    screens.push_back({"footprint-sample-helper",
                       [] {
                           auto inputs = sampleInputs();
                           inputs.helperAvailable = true;
                           auto* page = new FootprintPage(QStringLiteral("Inkscape, helper on, logs collapsed"),
                                                          std::move(inputs), {});
                           page->list()->toggleCollapsed(FootprintCategory::logs);
                           return page;
                       },
                       kListSize});
    screens.push_back({"footprint-sample-search",
                       [] {
                           return new FootprintPage(QStringLiteral("Inkscape, searching \"temporary\""),
                                                    sampleInputs(), {}, "temporary");
                       },
                       kListSize});
    return screens;
}

}  // namespace vantry
