#include "app/views/StatusMenu.h"

#include "app/MenuCommands.h"
#include "app/services/ServiceCalls.h"
#include "app/services/VantryAppDelegate.h"
#include "app/services/VantryModel.h"
#include "devices/services/DevicesService.h"
#include "devices/services/DevicesState.h"
#include "model/DesktopSectionGroup.h"
#include "model/services/MemoryState.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "ui/ValueFormatting.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/ViewText.h"

#include <QMenu>
#include <QPointer>

#include <array>

namespace vantry {

namespace {

constexpr const char* kMemoryEntryName = "freeUpMemory";

// Drawn in the menu's text colour (the menu is built again when its palette changes).
QIcon symbolIcon(const QMenu& menu, const char* symbol) {
    const QColor ink = menu.palette().color(QPalette::WindowText);
    QIcon icon;
    for (int side : {16, 32}) icon.addPixmap(SymbolImage::pixmap(symbol, side, ink));
    return icon;
}

// Ctrl+<key>; an upper-case letter adds Shift, as key equivalents do.
QKeySequence keysFor(QChar key) {
    if (key.isUpper()) return QKeySequence(QStringLiteral("Ctrl+Shift+") + key);
    return QKeySequence(QStringLiteral("Ctrl+") + key.toUpper());
}

QAction* entry(QMenu& menu, const QString& title, const char* symbol, std::optional<QChar> key,
               std::function<void()> run) {
    QAction* action = menu.addAction(StatusMenu::entryTitle(title));
    if (symbol) action->setIcon(symbolIcon(menu, symbol));
    if (key) action->setShortcut(keysFor(*key));
    if (run) QObject::connect(action, &QAction::triggered, action, [run = std::move(run)] { run(); });
    return action;
}

struct AwakeChoice {
    const char* title;
    AwakeDuration duration;
};
constexpr std::array kAwakeChoices{AwakeChoice{"Until I turn it off", AwakeDuration::indefinite},
                                   AwakeChoice{"One hour", AwakeDuration::hour},
                                   AwakeChoice{"Rest of the day", AwakeDuration::restOfDay}};

void addKeepAwake(VantryModel& model, QMenu& menu, const std::function<void(bool)>& setKeepAwake) {
    QuickToolsState& tools = model.quickTools();
    auto* awake = new QMenu(StatusMenu::entryTitle(QStringLiteral("Keep Awake")), &menu);
    QAction* parent = menu.addMenu(awake);
    parent->setIcon(symbolIcon(menu, "cup.and.saucer"));
    parent->setCheckable(true);
    parent->setChecked(tools.awakeEnabled());
    QPointer<QuickToolsState> state(&tools);
    for (const AwakeChoice& choice : kAwakeChoices) {
        QAction* action = awake->addAction(StatusMenu::entryTitle(QMenu::tr(choice.title)));
        action->setCheckable(true);
        action->setChecked(tools.awakeEnabled() && tools.awakeConfig().duration == choice.duration);
        const AwakeDuration duration = choice.duration;
        QObject::connect(action, &QAction::triggered, action, [state, duration, setKeepAwake] {
            if (!state) return;
            AwakeConfig config = state->awakeConfig();
            config.duration = duration;
            state->setAwakeConfig(config);
            if (setKeepAwake) setKeepAwake(true);
        });
    }
    if (tools.awakeEnabled()) {
        awake->addSeparator();
        QAction* off = awake->addAction(StatusMenu::entryTitle(QMenu::tr("Turn Off")));
        QObject::connect(off, &QAction::triggered, off, [setKeepAwake] {
            if (setKeepAwake) setKeepAwake(false);
        });
    }
}

void addEject(const VantryModel& model, const StatusMenuActions& actions, QMenu& menu) {
    auto* eject = new QMenu(StatusMenu::entryTitle(QStringLiteral("Eject")), &menu);
    menu.addMenu(eject)->setIcon(symbolIcon(menu, "eject.fill"));
    bool anyDrive = false;
    for (const MountedVolume& volume : model.devices().volumes()) {
        if (!volume.offeredForEjecting()) continue;
        QAction* drive = eject->addAction(StatusMenu::entryTitle(viewText(volume.name)));
        QObject::connect(drive, &QAction::triggered, drive, [act = actions.ejectVolume, volume] {
            if (act) act(volume);
        });
        anyDrive = true;
    }
    if (anyDrive) eject->addSeparator();
    QAction* all = eject->addAction(StatusMenu::entryTitle(QMenu::tr("Eject All External Drives")));
    QObject::connect(all, &QAction::triggered, all, [act = actions.ejectAllExternal] {
        if (act) act();
    });
}

QString memoryTitle(const Snapshot& reading) {
    if (!offersSafeReclaim(reading)) return QMenu::tr("Free Up Memory");
    return QMenu::tr("Free Up Memory · %1").arg(QString::fromStdString(formatSizeGB(reading.safeReclaimGB)));
}

}  // namespace

std::vector<std::string> StatusMenu::listedDrives(const VantryModel& model) {
    std::vector<std::string> drives;
    for (const MountedVolume& volume : model.devices().volumes()) {
        if (!volume.offeredForEjecting()) continue;
        drives.push_back(volume.id + '\n' + volume.name + '\n' + volume.path);
    }
    return drives;
}

QString StatusMenu::entryTitle(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QAction* StatusMenu::memoryEntry(const QMenu& menu) {
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QLatin1String(kMemoryEntryName)) return action;
    }
    return nullptr;
}

void StatusMenu::refreshMemoryEntry(const VantryModel& model, QMenu& menu) {
    QAction* action = memoryEntry(menu);
    if (!action) return;
    const Snapshot& reading = model.memory().snapshot();
    action->setText(entryTitle(memoryTitle(reading)));
    action->setEnabled(offersSafeReclaim(reading));
}

StatusMenuActions StatusMenuActions::of(VantryAppDelegate& delegate) {
    QPointer<VantryAppDelegate> owner(&delegate);
    StatusMenuActions actions;
    actions.openWindow = [owner](VantryWindow window) {
        if (owner) owner->openWindow(window);
    };
    actions.freeUpMemory = [owner] {
        if (owner) owner->calls().freeUpMemory();
    };
    actions.scanDiskCategories = [owner] {
        if (owner) owner->calls().scanDiskCategories();
    };
    actions.checkForUpdates = [owner] {
        if (owner) owner->calls().checkForUpdates();
    };
    actions.setKeepAwake = [owner](bool on) {
        if (owner) owner->setKeepAwake(on);
    };
    actions.quit = [owner] {
        if (owner) owner->requestQuit();
    };
    actions.ejectVolume = [owner](const MountedVolume& volume) {
        if (owner) owner->devices().ejectVolume(volume);
    };
    actions.ejectAllExternal = [owner] {
        if (owner) owner->devices().ejectAllExternal();
    };
    return actions;
}

void StatusMenu::build(VantryAppDelegate& delegate, QMenu& menu) {
    build(delegate.model(), StatusMenuActions::of(delegate), menu);
}

void StatusMenu::build(VantryModel& model, const StatusMenuActions& actions, QMenu& menu) {
    // The submenus of the last build are children of the menu, not its actions.
    for (QMenu* submenu : menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) submenu->deleteLater();
    menu.clear();
    QPointer<VantryModel> guarded(&model);
    auto open = [open = actions.openWindow](VantryWindow window) {
        if (open) open(window);
    };

    entry(menu, QMenu::tr("Open Vantry"), "macwindow", QChar(u'0'), [open] { open(VantryWindow::dashboard); });
    menu.addSeparator();

    const auto pages = DesktopSectionGroup::flatSections(model.settings().features());
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const DesktopSection section = pages[index];
        std::optional<QChar> key;
        if (index < 9) key = QChar(static_cast<char16_t>(u'1' + index));
        entry(menu, viewText(title(section)), std::string(symbol(section)).c_str(), key, [open, guarded, section] {
            open(VantryWindow::dashboard);
            if (guarded) guarded->navigate(section);
        });
    }
    menu.addSeparator();

    QAction* memory = entry(menu, QString(), "bolt.heart", QChar(u'F'), [open, free = actions.freeUpMemory] {
        open(VantryWindow::dashboard);
        if (free) free();
    });
    memory->setObjectName(QLatin1String(kMemoryEntryName));
    refreshMemoryEntry(model, menu);
    entry(menu, QMenu::tr("Scan Disk"), "sparkle.magnifyingglass", QChar(u'D'),
          [open, guarded, scan = actions.scanDiskCategories] {
              if (guarded) guarded->navigate(DesktopSection::disk);
              open(VantryWindow::dashboard);
              if (scan) scan();
          });
    addKeepAwake(model, menu, actions.setKeepAwake);
    addEject(model, actions, menu);
    menu.addSeparator();

    entry(menu, QMenu::tr("Settings…"), "gearshape", QChar(u','), [open] { open(VantryWindow::settings); });
    entry(menu, QMenu::tr("About Vantry"), "info.circle", std::nullopt, [open] { open(VantryWindow::about); });
    entry(menu, QMenu::tr("Check for Updates…"), "arrow.triangle.2.circlepath", std::nullopt,
          actions.checkForUpdates);
    menu.addSeparator();
    entry(menu, QMenu::tr("Quit Vantry"), "power", QChar(u'q'), actions.quit);
}

}  // namespace vantry
