/*
 * Fills a menu with the app's commands, its pages and its quick actions. build() empties the menu
 * and creates every entry anew from the model's current state, so ticks, pages and drives are as
 * of that build. refreshMemoryEntry() changes the memory entry alone, in place, finding it by
 * object name. Entries reach the app through guarded pointers, because a menu action may outlive
 * the object it acts on.
 */
#include "shell/views/StatusMenu.h"

#include "app/MenuCommands.h"
#include "app/services/ServiceCalls.h"
#include "app/services/VantryAppDelegate.h"
#include "app/services/VantryModel.h"
#include "devices/services/DevicesState.h"
#include "model/DesktopSectionGroup.h"
#include "monitoring/services/MemoryState.h"
#include "shell/services/QuickToolsState.h"
#include "shell/services/SettingsState.h"
#include "shell/views/ViewText.h"
#include "ui/ValueFormatting.h"
#include "ui/views/SymbolImage.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <array>

namespace vantry {

namespace {

// Ties build(), which gives the entry this object name, to memoryEntry(), which looks it up; the
// visible title changes with the reading and could not serve as a key.
constexpr const char* kMemoryEntryName = "freeUpMemory";

QIcon symbolIcon(const char* symbol) {
    // The ink is read once per icon, so a palette change shows only after the next build.
    const QColor ink = QApplication::palette().color(QPalette::WindowText);
    QIcon icon;
    // Two sizes let the icon serve denser screens without scaling the small pixmap up.
    for (int side : {16, 32}) icon.addPixmap(SymbolImage::pixmap(symbol, side, ink));
    return icon;
}

// Ctrl+<key>; an upper-case letter adds Shift, as key equivalents do.
QKeySequence keysFor(QChar key) {
    // 'F' gives Ctrl+Shift+F and 'q' gives Ctrl+Q. Digits and the comma are not upper case, so '0'
    // gives Ctrl+0.
    if (key.isUpper()) return QKeySequence(QStringLiteral("Ctrl+Shift+") + key);
    return QKeySequence(QStringLiteral("Ctrl+") + key.toUpper());
}

// Adds one entry and escapes its title, so callers pass plain text. A null symbol, an absent key
// or an empty function leaves that part out.
QAction* entry(QMenu& menu, const QString& title, const char* symbol, std::optional<QChar> key,
               std::function<void()> run) {
    QAction* action = menu.addAction(StatusMenu::entryTitle(title));
    if (symbol) action->setIcon(symbolIcon(symbol));
    if (key) action->setShortcut(keysFor(*key));
    // The action is also the connection's context, so the stored function goes away with it.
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

void addKeepAwake(VantryAppDelegate& delegate, QMenu& menu) {
    QuickToolsState& tools = delegate.model().quickTools();
    auto* awake = new QMenu(StatusMenu::entryTitle(QStringLiteral("Keep Mac Awake")), &menu);
    QAction* parent = menu.addMenu(awake);
    parent->setIcon(symbolIcon("cup.and.saucer"));
    parent->setCheckable(true);
    parent->setChecked(tools.awakeEnabled());
    // The choices may be triggered long after this build, so they hold a guarded pointer and do
    // nothing once the state is gone.
    QPointer<QuickToolsState> state(&tools);
    for (const AwakeChoice& choice : kAwakeChoices) {
        QAction* action = awake->addAction(StatusMenu::entryTitle(QMenu::tr(choice.title)));
        action->setCheckable(true);
        // A tick needs both Keep Awake on and a matching duration: with it on for an hour only
        // "One hour" is ticked, with it off none is.
        action->setChecked(tools.awakeEnabled() && tools.awakeConfig().duration == choice.duration);
        const AwakeDuration duration = choice.duration;
        // Turning Keep Awake on joins with the quick tools service.
        QObject::connect(action, &QAction::triggered, action, [state, duration] {
            if (!state) return;
            // Working on a copy of the current config keeps its other fields; only the duration is
            // replaced.
            AwakeConfig config = state->awakeConfig();
            config.duration = duration;
            state->setAwakeConfig(config);
        });
    }
    if (tools.awakeEnabled()) {
        awake->addSeparator();
        awake->addAction(StatusMenu::entryTitle(QMenu::tr("Turn Off")));
    }
}

void addEject(VantryAppDelegate& delegate, QMenu& menu) {
    auto* eject = new QMenu(StatusMenu::entryTitle(QStringLiteral("Eject")), &menu);
    menu.addMenu(eject)->setIcon(symbolIcon("eject.fill"));
    bool anyDrive = false;
    for (const MountedVolume& volume : delegate.model().devices().volumes()) {
        // A drive must be ejectable and not internal, so an internal volume is left out even when
        // it reports itself ejectable.
        if (!volume.ejectable || volume.isInternal) continue;
        // Ejecting a drive joins with the devices service.
        eject->addAction(StatusMenu::entryTitle(viewText(volume.name)));
        anyDrive = true;
    }
    // With no drive listed, a separator here would have nothing above it to set apart.
    if (anyDrive) eject->addSeparator();
    eject->addAction(StatusMenu::entryTitle(QMenu::tr("Eject All External Drives")));
}

QString memoryTitle(const Snapshot& reading) {
    // The amount appears under the same test that enables the entry, so a disabled entry shows the
    // bare title.
    if (!offersSafeReclaim(reading)) return QMenu::tr("Free Up Memory");
    return QMenu::tr("Free Up Memory · %1").arg(QString::fromStdString(formatCapacityGB(reading.safeReclaimGB)));
}

}  // namespace

// Qt menus read a single & as the mark of a mnemonic. Doubling it shows the character itself:
// "Sound & Light" becomes "Sound && Light" and is displayed as first written.
QString StatusMenu::entryTitle(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QAction* StatusMenu::memoryEntry(const QMenu& menu) {
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QLatin1String(kMemoryEntryName)) return action;
    }
    // Null until build() has added the entry; refreshMemoryEntry() then leaves the menu alone.
    return nullptr;
}

void StatusMenu::refreshMemoryEntry(VantryAppDelegate& delegate, QMenu& menu) {
    QAction* action = memoryEntry(menu);
    if (!action) return;
    const Snapshot& reading = delegate.model().memory().snapshot();
    // setText() bypasses entry(), so the title has to be escaped here.
    action->setText(entryTitle(memoryTitle(reading)));
    action->setEnabled(offersSafeReclaim(reading));
}

void StatusMenu::build(VantryAppDelegate& delegate, QMenu& menu) {
    // The submenus of the last build are children of the menu, not its actions.
    for (QMenu* submenu : menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) submenu->deleteLater();
    menu.clear();
    QPointer<VantryAppDelegate> owner(&delegate);
    // Wraps a step so that it runs only while the delegate exists. The pointer and the step are
    // captured by value, since both must survive the end of build().
    auto withDelegate = [owner](auto step) {
        return [owner, step] {
            if (owner) step(*owner);
        };
    };

    entry(menu, QMenu::tr("Open Vantry"), "macwindow", QChar(u'0'),
          withDelegate([](VantryAppDelegate& d) { d.openWindow(VantryWindow::dashboard); }));
    menu.addSeparator();

    const auto pages = DesktopSectionGroup::flatSections(delegate.model().settings().features());
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const DesktopSection section = pages[index];
        std::optional<QChar> key;
        // The first nine pages get Ctrl+1 to Ctrl+9: index 0 gives '1' and index 8 gives '9'.
        // Later pages have no shortcut, and Ctrl+0 belongs to the window entry above.
        if (index < 9) key = QChar(static_cast<char16_t>(u'1' + index));
        // The temporary string lasts until this call ends, which is enough because entry() makes
        // the icon before it returns.
        entry(menu, viewText(title(section)), std::string(symbol(section)).c_str(), key,
              withDelegate([section](VantryAppDelegate& d) {
                  d.openWindow(VantryWindow::dashboard);
                  d.model().navigate(section);
              }));
    }
    menu.addSeparator();

    QAction* memory = entry(menu, QString(), "bolt.heart", QChar(u'F'), withDelegate([](VantryAppDelegate& d) {
                                d.openWindow(VantryWindow::dashboard);
                                d.calls().freeUpMemory();
                            }));
    // The entry starts with an empty title. The name must be set before the refresh below, which
    // finds the entry by it and fills in title and enabled state.
    memory->setObjectName(QLatin1String(kMemoryEntryName));
    refreshMemoryEntry(delegate, menu);
    // The category scan joins with the disk service.
    entry(menu, QMenu::tr("Scan Disk"), "sparkle.magnifyingglass", QChar(u'D'), withDelegate([](VantryAppDelegate& d) {
              d.model().navigate(DesktopSection::disk);
              d.openWindow(VantryWindow::dashboard);
          }));
    addKeepAwake(delegate, menu);
    addEject(delegate, menu);
    menu.addSeparator();

    entry(menu, QMenu::tr("Settings…"), "gearshape", QChar(u','),
          withDelegate([](VantryAppDelegate& d) { d.openWindow(VantryWindow::settings); }));
    entry(menu, QMenu::tr("About Vantry"), "info.circle", std::nullopt,
          withDelegate([](VantryAppDelegate& d) { d.openWindow(VantryWindow::about); }));
    entry(menu, QMenu::tr("Check for Updates…"), "arrow.triangle.2.circlepath", std::nullopt,
          withDelegate([](VantryAppDelegate& d) { d.calls().checkForUpdates(); }));
    menu.addSeparator();
    entry(menu, QMenu::tr("Quit Vantry"), "power", QChar(u'q'),
          withDelegate([](VantryAppDelegate& d) { d.requestQuit(); }));
}

}  // namespace vantry
