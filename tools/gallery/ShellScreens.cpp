#include "gallery/ShellScreens.h"

#include "gallery/GalleryEnvironment.h"

#include "app/services/VantryModel.h"
#include "apps/services/AppsState.h"
#include "devices/services/DevicesState.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskState.h"
#include "gallery/GalleryMachine.h"
#include "gallery/GallerySample.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "model/services/MemoryState.h"
#include "app/views/DesktopDashboardView.h"
#include "app/views/PopoverWindow.h"
#include "app/views/PresentationCard.h"
#include "app/views/StatusItemController.h"
#include "app/views/StatusMenu.h"
#include "ui/views/PopoverBackground.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <optional>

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
    model->apps().updateSources = &GalleryMachine::updateSources;
    model->computerName = [] { return GalleryMachine::shared().computerName(); };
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

// The Keep Awake choices while Keep Awake runs for an hour: the choice
// ticked and Turn Off below.
QWidget* statusMenuKeepAwake() {
    auto* menu = new QMenu;
    auto* model = new VantryModel(menu);
    QuickToolsState& tools = model->quickTools();
    tools.setAwakeConfig({.system = true, .display = false, .duration = AwakeDuration::hour});
    tools.setAwakeEnabled(true);
    tools.setAwakeUntil(std::chrono::system_clock::now() + std::chrono::hours(1));
    StatusMenu::build(*model, {}, *menu);
    for (QAction* action : menu->actions()) {
        if (action->menu() && action->text() == StatusMenu::entryTitle(QStringLiteral("Keep Awake"))) return action->menu();
    }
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

// A strip of a desktop panel in its own colour with the status item's glyph
// in the ink the item picks for it: from the tray's own word where it gives
// one, else from the desktop palette the panel follows.
class PanelSample : public QWidget {
public:
    PanelSample(QColor panel, std::optional<QColor> trayInk, QColor desktopWindow)
        : panel_(panel) {
        QPalette desktop;
        desktop.setColor(QPalette::Window, desktopWindow);
        const GlyphInk ink = StatusItemController::glyphInk(trayInk, desktop);
        for (MenuState state : {MenuState::flowing, MenuState::clogged}) {
            for (int orphans : {0, 2}) faces_.push_back(StatusItemController::faceImage(state, orphans, 22, ink));
        }
        setFixedSize(240, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), panel_);
        int x = width() - 8;
        for (auto it = faces_.rbegin(); it != faces_.rend(); ++it) {
            x -= 22;
            painter.drawImage(QPoint(x, 4), *it);
            x -= 8;
        }
    }

private:
    QColor panel_;
    std::vector<QImage> faces_;
};

// The item's glyph on light and dark panels, and the tooltip it carries.
QWidget* statusItem() {
    auto* page = new PopoverBackground;
    auto* column = page->contentLayout();
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    const QColor light(239, 240, 241);
    const QColor dark(35, 38, 41);
    column->addWidget(new PanelSample(light, std::nullopt, light));          // the panel follows a light desktop
    column->addWidget(new PanelSample(dark, std::nullopt, dark));            // the panel follows a dark desktop
    column->addWidget(new PanelSample(dark, QColor(Qt::white), light));      // a dark panel that names its ink
    column->addWidget(new PanelSample(light, QColor(Qt::black), dark));      // a light panel that names its ink
    column->addWidget(sampleCaption(QStringLiteral("Vantry: flowing freely")));
    return page;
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
    screens.push_back({"status-menu-keep-awake", statusMenuKeepAwake, {}});
    screens.push_back({"status-item", statusItem, {}});
    screens.push_back({"presentation-card", presentationOnGround, {}});
    return screens;
}

// One above the other: side by side the two would need more than the kit
// gallery's width and be squeezed under the card's own.
void addPresentationCards(QVBoxLayout* body) {
    for (const bool presenting : {false, true}) body->addWidget(row({presentationCard(presenting)}, 0));
}

}  // namespace vantry
