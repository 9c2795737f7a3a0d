#include "app/views/StatusItemController.h"

#include "app/services/ServiceCalls.h"
#include "app/services/VantryAppDelegate.h"
#include "app/services/VantryModel.h"
#include "devices/services/DevicesState.h"
#include "docket/services/DocketRefresh.h"
#include "docket/services/DocketService.h"
#include "model/services/AppServices.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewRefresh.h"
#include "platform/ComputerName.h"
#include "app/StatusItemTexts.h"
#include "app/services/AutopilotState.h"
#include "app/views/OverviewBoardSources.h"
#include "app/views/PopoverContentView.h"
#include "app/views/PopoverWindow.h"
#include "app/views/StatusMenu.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PopoverGlass.h"
#include "ui/views/WrappedText.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace vantry {

QWidget* StatusItemController::makePopoverContent() {
    auto* root = new PopoverGlass;
    root->setObjectName(QStringLiteral("popoverRoot"));
    root->contentLayout()->setContentsMargins(0, 0, 0, 0);
    if (!delegate_) return root;
    services_ = delegate_->services();
    KitEnvironment::setOverrides(root, EnvironmentOverrides{.services = &*services_});
    VantryModel& model = delegate_->model();
    // The cards live with the content: built on show and on every change of
    // the states they read, gone when the popover closes.
    auto* board = new OverviewBoardState(root);
    // The main board's source; the content lives only while the popover shows.
    OverviewSources sources = overviewBoardSources(model, QPointer<QWidget>(root));
    sources.shown = {};
    auto* refresh = new OverviewRefresh(*board, std::move(sources), root);
    PopoverContentParts parts;
    parts.model = &model;
    parts.services = services_;
    parts.board = board;
    parts.refreshBoard = [refresh] { refresh->refreshNow(); };
    parts.fit = [this](int height) { popover_->fitContentHeight(height); };
    parts.close = [this] { closePopover(); };
    QPointer<VantryAppDelegate> delegate = delegate_;
    parts.noteSeen = [delegate] {
        if (delegate) delegate->docket().refresh().requestRefresh();
    };
    parts.computerName = QString::fromStdString(computerName());
    root->contentLayout()->addWidget(new PopoverContentView(std::move(parts)));
    return root;
}

StatusItemController::StatusItemController(VantryAppDelegate& delegate, std::unique_ptr<StatusItemHost> host,
                                           QObject* parent)
    : QObject(parent), delegate_(&delegate), host_(std::move(host)), menu_(std::make_unique<QMenu>()) {
    menu_->setObjectName(QStringLiteral("statusMenu"));
    popover_ = new PopoverWindow([this]() -> QWidget* { return makePopoverContent(); });
    connect(popover_, &PopoverWindow::shown, this, &StatusItemController::popoverShown);
    connect(popover_, &PopoverWindow::closed, this, &StatusItemController::popoverClosed);
    connect(popover_, &PopoverWindow::pressedOutside, this, &StatusItemController::pressedOutsidePopover);

    faceTimer_.setSingleShot(true);
    faceTimer_.setInterval(0);
    connect(&faceTimer_, &QTimer::timeout, this, [this] { refreshFace(); });
    menuTimer_.setSingleShot(true);
    menuTimer_.setInterval(0);
    connect(&menuTimer_, &QTimer::timeout, this, &StatusItemController::rebuildMenu);

    VantryModel& model = delegate.model();
    connect(&model, &VantryModel::phaseChanged, this, &StatusItemController::scheduleFace);
    connect(&model.autopilot(), &AutopilotState::changed, this, &StatusItemController::scheduleFace);
    connect(&model.memory(), &MemoryState::snapshotChanged, this, &StatusItemController::scheduleFace);
    connect(&model.process(), &ProcessState::orphansChanged, this, &StatusItemController::scheduleFace);
    connect(&model.settings(), &SettingsState::changed, this, &StatusItemController::scheduleFace);
    connect(&model.vitals(), &VitalsState::nowChanged, this, &StatusItemController::scheduleFace);
    connect(&KitEnvironment::shared(), &KitEnvironment::baseChanged, this, [this] {
        readInk();
        scheduleFace();
    });

    connect(&model.settings(), &SettingsState::featuresChanged, this, &StatusItemController::scheduleMenu);
    // A new memory reading changes only the memory entry's title and state,
    // and readings come every tick: rebuilding the whole menu for each one
    // redrew every entry's symbol for nothing.
    connect(&model.memory(), &MemoryState::snapshotChanged, this, [this] {
        if (delegate_ && !menuTimer_.isActive()) StatusMenu::refreshMemoryEntry(delegate_->model(), *menu_);
    });
    connect(&model.quickTools(), &QuickToolsState::awakeChanged, this, &StatusItemController::scheduleMenu);
    // A volume's free space moves with every scan; the menu lists only its drives.
    connect(&model.devices(), &DevicesState::devicesChanged, this, [this] {
        if (delegate_ && StatusMenu::listedDrives(delegate_->model()) != drivesListed_) scheduleMenu();
    });
    menu_->installEventFilter(this);
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] {
        closePopover();
        rebuildMenu();
    });

    connect(host_.get(), &StatusItemHost::activated, this, &StatusItemController::statusItemClicked);
    connect(host_.get(), &StatusItemHost::availabilityChanged, this, &StatusItemController::availabilityChanged);

    rebuildMenu();
    host_->setMenu(menu_.get());
    readInk();
    refreshFace(true);
    if (!host_->available()) availabilityChanged(false);
}

StatusItemController::~StatusItemController() {
    menuTimer_.stop();
    faceTimer_.stop();
    host_->setMenu(nullptr);
    delete popover_;
}

// MARK: - Clicks and the popover

StatusItemController::Route StatusItemController::route(StatusItemHost::Click click,
                                                         Qt::KeyboardModifiers modifiers) {
    switch (click) {
        case StatusItemHost::Click::context: return Route::openMenu;
        case StatusItemHost::Click::doubleClick: return Route::ignore;
        case StatusItemHost::Click::trigger:
            return modifiers.testFlag(Qt::ControlModifier) ? Route::openMenu : Route::togglePopover;
        case StatusItemHost::Click::middle:
        case StatusItemHost::Click::unknown: break;
    }
    return Route::togglePopover;
}

void StatusItemController::statusItemClicked(StatusItemHost::Click click) {
    switch (route(click, host_->modifiers())) {
        case Route::togglePopover: togglePopover(); break;
        // The tray pops its menu up by itself on a context click.
        case Route::openMenu: showMenu(click != StatusItemHost::Click::context); break;
        case Route::ignore: break;
    }
}

void StatusItemController::pressedOutsidePopover(const QPoint& at, Qt::MouseButton button,
                                                 Qt::KeyboardModifiers modifiers) {
    const StatusItemHost::Click click = button == Qt::RightButton  ? StatusItemHost::Click::context
                                        : button == Qt::LeftButton ? StatusItemHost::Click::trigger
                                                                   : StatusItemHost::Click::unknown;
    if (route(click, modifiers) != Route::openMenu || !itemArea().contains(at)) return;
    // Once the popup has closed on the press; the tray saw nothing of it,
    // so the menu is popped up here.
    QTimer::singleShot(0, this, [this] {
        if (!menu_->isVisible()) showMenu(true);
    });
}

QRect StatusItemController::itemArea() const {
    const QRect item = host_->anchorRect();
    if (item.isValid() && !item.isEmpty()) return item;
    if (!clickedAt_) return {};
    const QPoint half(kGuessedItemSide / 2, kGuessedItemSide / 2);
    return QRect(*clickedAt_ - half, QSize(kGuessedItemSide, kGuessedItemSide));
}

bool StatusItemController::isPopoverShown() const { return popover_->isVisible(); }

void StatusItemController::togglePopover() {
    const bool shown = isPopoverShown();
    log_.info("togglePopover (isShown: {})", shown);
    if (shown) {
        closePopover();
    } else {
        show();
    }
}

void StatusItemController::closePopover() {
    if (popover_->isVisible()) popover_->close();
}

void StatusItemController::showPanel() {
    const QRect item = host_->anchorRect();
    if (host_->available() && item.isValid() && !item.isEmpty()) {
        showPopoverAt(item.center());
        return;
    }
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        log_.error("the status panel has no screen to show on");
        return;
    }
    if (!delegate_) return;
    clickedAt_.reset();
    popover_->showAt(PopoverWindow::panelAnchor(primary->availableGeometry()));
    log_.info("showPanel() completed (isShown: {})", isPopoverShown());
}

void StatusItemController::show() {
    const QRect anchor = host_->anchorRect();
    const bool placed = anchor.isValid() && !anchor.isEmpty();
    clickedAt_ = placed || !host_->available() ? std::nullopt : std::optional(QCursor::pos());
    showPopoverAt(placed ? anchor.center() : QCursor::pos());
}

void StatusItemController::showPopoverAt(const QPoint& anchor) {
    if (!delegate_) {
        log_.error("show() bailed — appDelegate or status button gone");
        return;
    }
    const QRect item = host_->anchorRect();
    popover_->showAt(item.isValid() && item.contains(anchor) ? item : QRect(anchor, QSize(1, 1)));
    log_.info("show() completed (isShown: {})", isPopoverShown());
}

void StatusItemController::popoverShown() {
    if (delegate_) delegate_->popoverDidOpen();
}

void StatusItemController::popoverClosed() {
    if (!delegate_) return;
    VantryModel& model = delegate_->model();
    model.popoverVisible = false;
    // A free-up's screens show over the main window while no popover does:
    // with the popover gone, the sheets are weighed again.
    if (model.phase() != Phase::overview) emit model.sheetsChanged();
}

// MARK: - The menu

void StatusItemController::showMenu(bool popUp) {
    if (!delegate_) return;
    closePopover();
    delegate_->calls().refreshMemory(true);
    rebuildMenu();
    if (popUp) host_->popUpMenu();
}

void StatusItemController::scheduleMenu() {
    if (!menuTimer_.isActive()) menuTimer_.start();
}

void StatusItemController::rebuildMenu() {
    menuTimer_.stop();
    if (!delegate_) return;
    // An open menu keeps its entries under the pointer; its amount moves on.
    if (menu_->isVisible()) {
        StatusMenu::refreshMemoryEntry(delegate_->model(), *menu_);
        return;
    }
    StatusMenu::build(*delegate_, *menu_);
    drivesListed_ = StatusMenu::listedDrives(delegate_->model());
}

bool StatusItemController::eventFilter(QObject* watched, QEvent* event) {
    // The desktop's colours changed: the entries' symbols follow.
    if (watched == menu_.get() && event->type() == QEvent::PaletteChange) scheduleMenu();
    return QObject::eventFilter(watched, event);
}

// MARK: - The face

MenuState StatusItemController::menuState() const {
    return delegate_ ? delegate_->model().menuState() : MenuState::flowing;
}

QString StatusItemController::toolTip() const {
    if (!delegate_) return {};
    const VantryModel& model = delegate_->model();
    const Snapshot& reading = model.memory().snapshot();
    const auto& settings = model.settings().values();
    const MenuState state = model.menuState();
    const int orphans = static_cast<int>(model.process().orphans().size());
    return QString::fromStdString(StatusItemTexts::trayToolTip(
        state, orphans, settings.menuBarDisplay, StatusItemTexts::metricsText(reading, model.vitals().now().cpuPct),
        StatusItemTexts::nudgeText(settings.menuBarNudge, state, reading)));
}

QImage StatusItemController::faceImage(MenuState state, int orphans, int side, GlyphInk ink) {
    QImage image = statusGlyphImage(state, orphans, side, ink);
    if (orphans < 1) return image;
    // The dot over the top trailing corner, ringed in the panel's colour.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = side / 18.0;
    const qreal diameter = 6 * unit;
    const QRectF dot(side - diameter, 0, diameter, diameter);
    const ViewEnvironment environment = KitEnvironment::shared().base();
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(environment.color(tokens::red)));
    painter.drawEllipse(dot);
    const qreal ring = 0.8 * unit;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink == GlyphInk::light ? QColor(Qt::black) : QColor(Qt::white), ring));
    painter.drawEllipse(dot.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    return image;
}

GlyphInk StatusItemController::glyphInk(const std::optional<QColor>& panelInk, const QPalette& desktop) {
    if (panelInk && panelInk->isValid()) return panelInk->lightness() >= 128 ? GlyphInk::light : GlyphInk::dark;
    return desktop.color(QPalette::Window).lightness() < 128 ? GlyphInk::light : GlyphInk::dark;
}

void StatusItemController::readInk() {
    ink_ = glyphInk(host_->panelInk(), QGuiApplication::palette());
}

void StatusItemController::scheduleFace() {
    if (!faceTimer_.isActive()) faceTimer_.start();
}

void StatusItemController::refreshFace(bool force) {
    faceTimer_.stop();
    if (!delegate_) return;
    const VantryModel& model = delegate_->model();
    const auto face = std::tuple(model.menuState(), static_cast<int>(model.process().orphans().size()), ink_);
    if (force || face != shownFace_) {
        shownFace_ = face;
        const auto& [state, orphans, ink] = face;
        QIcon icon;
        for (int side : kIconSides) icon.addPixmap(QPixmap::fromImage(faceImage(state, orphans, side, ink)));
        host_->setIcon(icon);
    }
    const QString text = toolTip();
    if (force || text != shownToolTip_) {
        shownToolTip_ = text;
        host_->setToolTip(text);
    }
}

void StatusItemController::availabilityChanged(bool available) {
    if (!available) {
        log_.notice("no system tray host — the status item is absent");
        return;
    }
    // A host that came later: it shows what the item shows now, in its ink.
    host_->setMenu(menu_.get());
    readInk();
    refreshFace(true);
}

}  // namespace vantry
