#include "gallery/ShellScreens.h"

#include "app/services/VantryModel.h"
#include "apps/services/AppsState.h"
#include "devices/services/DevicesState.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskState.h"
#include "gallery/GallerySample.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "monitoring/services/MemoryState.h"
#include "shell/views/DesktopDashboardView.h"
#include "shell/views/PresentationCard.h"
#include "shell/views/StatusMenu.h"
#include "ui/views/PopoverBackground.h"

#include <QEvent>
#include <QMenu>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr QSize kWindowSize{1080, 760};

// A model with every page switched on and a little going on: a disk scan,
// three updates, Keep Awake on.
VantryModel* busyModel() {
    auto* model = new VantryModel;
    model->settings().setFeatures({FeatureFlag::aiTab, FeatureFlag::network, FeatureFlag::developer});
    model->setNeedsOnboarding(false);
    model->diskScan().setPhase(DiskScanState::Phase::scanning());
    model->apps().setUpdates({AppUpdate{.id = "1"}, AppUpdate{.id = "2"}, AppUpdate{.id = "3"}});
    model->apps().setUpdatesChecked(true);
    model->quickTools().setAwakeEnabled(true);
    return model;
}

QWidget* dashboardOn(DesktopSection section, const std::function<void(VantryModel&)>& prepare = {}) {
    VantryModel* model = busyModel();
    if (section != DesktopSection::dashboard) {
        model->navigate(DesktopSection::clean);
        model->navigate(section);
    }
    if (prepare) prepare(*model);
    auto* view = new DesktopDashboardView(*model);
    model->setParent(view);
    return view;
}

QString slug(DesktopSection section) {
    QString name = QString::fromUtf8(title(section).data()).toLower();
    return name.replace(QLatin1Char(' '), QLatin1Char('-'));
}

// The status menu, built again when the screen gives it its scheme's colours.
class ScreenMenu : public QMenu {
public:
    ScreenMenu() : model_(new VantryModel(this)) {}
    VantryModel& model() { return *model_; }

protected:
    void changeEvent(QEvent* event) override {
        QMenu::changeEvent(event);
        if (event->type() == QEvent::PaletteChange) StatusMenu::build(*model_, {}, *this);
    }

private:
    VantryModel* model_;
};

QWidget* statusMenu() {
    auto* menu = new ScreenMenu;
    VantryModel* model = &menu->model();
    Snapshot reading;
    reading.safeReclaimGB = 3.2;
    reading.safeReclaimPids = {4242};
    model->memory().setSnapshot(reading);
    model->quickTools().setAwakeEnabled(true);
    model->devices().setVolumes({MountedVolume{.id = "1", .name = "Tom & Jerry", .ejectable = true}});
    StatusMenu::build(*model, {}, *menu);
    return menu;
}

QWidget* presentationCard(bool presenting) {
    auto* model = new VantryModel;
    if (presenting) {
        model->quickTools().setPresentationActive(true);
        QuickToolsValues values = model->quickTools().values();
        values.presentationConfig.doNotDisturb = false;
        values.presentationConfig.clearClipboard = true;
        model->quickTools().setValues(values);
    }
    auto* card = new PresentationCard(*model, [] {});
    model->setParent(card);
    return card;
}

}  // namespace

// The card on the ground of the popover that hosts it.
QWidget* presentationOnGround() {
    auto* ground = new PopoverBackground;
    ground->contentLayout()->setContentsMargins(12, 12, 12, 12);
    ground->contentLayout()->addWidget(presentationCard(false));
    return ground;
}

std::vector<Screen> shellScreens() {
    std::vector<Screen> screens;
    for (DesktopSection section : kAllDesktopSections) {
        screens.push_back({"main-" + slug(section), [section] { return dashboardOn(section); }, kWindowSize});
    }
    screens.push_back({"main-first-clear",
                       [] {
                           return dashboardOn(DesktopSection::dashboard, [](VantryModel& model) {
                               DiskCategory caches;
                               caches.sizeGB = 18.4;
                               model.disk().setCategories({caches});
                               model.setShowFirstClearCard(true);
                           });
                       },
                       kWindowSize});
    screens.push_back({"main-about",
                       [] {
                           return dashboardOn(DesktopSection::devices,
                                              [](VantryModel& model) { model.setShowAbout(true); });
                       },
                       kWindowSize});
    screens.push_back({"status-menu", statusMenu, {}});
    screens.push_back({"presentation-card", presentationOnGround, {}});
    return screens;
}

void addPresentationCards(QVBoxLayout* body) {
    body->addWidget(row({presentationCard(false), presentationCard(true)}, 0));
}

}  // namespace vantry
