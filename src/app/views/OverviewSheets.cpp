/*
 * Turns a request for a detail sheet into state on the model, and that state into a widget. The
 * three open functions only store an OverviewSheet through setOverviewSheet and build nothing.
 * makeOverviewSheetCard picks the content from such a value, wraps it in a MetricSheetPanel and
 * returns it. The callbacks and sources it wires up refer to the model, so the model has to
 * outlive the card.
 */
#include "app/views/OverviewSheets.h"

#include "app/services/VantryModel.h"
#include "model/MachineProfile.h"
#include "overview/views/MachineProfileSheet.h"
#include "overview/views/MetricSheet.h"
#include "overview/views/MetricSheetPanel.h"
#include "platform/SettingsPane.h"
#include "running/views/AppDetailSheet.h"

namespace vantry {

void openMetricSheet(VantryModel& model, MetricTile tile) { model.setOverviewSheet(OverviewSheet::metric(std::move(tile))); }

void openAppDetailSheet(VantryModel& model, std::string bundlePath) {
    model.setOverviewSheet(OverviewSheet::app(std::move(bundlePath)));
}

void openMachineProfileSheet(VantryModel& model) { model.setOverviewSheet(OverviewSheet::machineProfile()); }

// The app path is tested first, then a missing tile stands for the machine profile, and what is
// left is a metric, so the tile is read only when it is set. `dismiss` can be moved in each branch
// because each one returns.
QWidget* makeOverviewSheetCard(VantryModel& model, const OverviewSheet& sheet, std::function<void()> dismiss,
                               const MachineIdentity* identity) {
    if (sheet.appPath) {
        // "See everything running" lowers the sheet, then the page goes.
        auto* content = new AppDetailSheet(*sheet.appPath, model.process(), [&model] {
            model.setOverviewSheet(std::nullopt);
            model.navigate(DesktopSection::appsRunning);
        });
        // The heading is read once, as the card is built; an app without content or with an empty
        // title gets "Application".
        const QString name = content->content() ? QString::fromStdString(content->content()->title) : QString();
        return new MetricSheetPanel(name.isEmpty() ? QObject::tr("Application") : name, std::move(dismiss), content);
    }
    if (!sheet.tile) {
        auto* profile = new MachineProfileSheet(&model.vitals(), identity ? *identity : MachineIdentity::shared());
        return new MetricSheetPanel(profile->eyebrow(), std::move(dismiss), profile);
    }
    MetricSheetSources sources{.memory = &model.memory(),
                               .vitals = &model.vitals(),
                               .process = &model.process(),
                               .network = &model.network(),
                               .disk = &model.disk(),
                               .power = &model.power(),
                               .devices = &model.devices(),
                               .overview = &model.overview(),
                               .settings = &model.settings()};
    MetricSheetReach reach;
    // The page shows behind the sheet's scrim only once the sheet is down.
    reach.navigate = [&model](DesktopSection section) {
        model.setOverviewSheet(std::nullopt);
        model.navigate(section);
    };
    // Both closures ask the shared opener when they are called, not while the card is built.
    reach.canOpenBackupSettings = [] { return SettingsPaneOpener::shared().canOpen(SettingsPane::timeMachine); };
    reach.openBackupSettings = [] { SettingsPaneOpener::shared().open(SettingsPane::timeMachine); };
    auto* content = new MetricSheet(*sheet.tile, sources, std::move(reach));
    return new MetricSheetPanel(content->eyebrow(), std::move(dismiss), content);
}

}  // namespace vantry
