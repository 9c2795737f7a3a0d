#include "overview/services/OverviewRefresh.h"

#include "apps/services/AppsState.h"
#include "devices/services/DevicesState.h"
#include "model/services/MemoryState.h"
#include "model/services/PowerState.h"
#include "model/services/QuickToolsState.h"
#include "monitoring/services/ConsumerItems.h"
#include "network/services/NetworkTabState.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/services/OverviewState.h"
#include "platform/MountedVolumes.h"
#include "processes/services/ProcessState.h"
#include "system/CalendarMath.h"
#include "system/services/VitalsState.h"

#include <QMetaMethod>
#include <QPointer>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace vantry {

namespace {

std::unique_ptr<icu::Calendar> currentCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    return U_FAILURE(status) ? nullptr : std::move(calendar);
}

// Whether recording the ledger would leave the arrangement as it is: every
// arrival already hidden or known applicable, every answered and applicable
// widget already known. Most refreshes learn nothing, and the arrangement is
// then not copied to find that out.
bool ledgerIsKnown(const OverviewArrangement& arrangement, const BentoSettlementLedger& ledger) {
    const BentoWidgetRecord& known = arrangement.widgetsKnown;
    const auto within = [](const std::set<BentoWidget>& some, const std::set<BentoWidget>& whole) {
        return std::includes(whole.begin(), whole.end(), some.begin(), some.end());
    };
    for (BentoWidget widget : ledger.arrivals) {
        if (!arrangement.widgetsHidden.contains(widget) && !known.applicable.contains(widget)) return false;
    }
    return within(ledger.answered, known.answered) && within(ledger.applicable, known.applicable);
}

// The startup volume's label, read once per run from the volume list (the
// process's disks); "" when it has none.
const std::string& rootVolumeName() {
    static const std::string name = [] {
        for (const VolumeDescription& volume : MountedVolumes::list())
            if (volume.mountPath == "/") return volume.label.value_or("");
        return std::string();
    }();
    return name;
}

}  // namespace

OverviewRefresh::OverviewRefresh(OverviewBoardState& state, OverviewSources sources, QObject* parent)
    : QObject(parent), state_(state), sources_(std::move(sources)) {
    if (!sources_.clock) sources_.clock = [] { return std::chrono::system_clock::now(); };
    if (!sources_.calendar) sources_.calendar = currentCalendar;
    // The live system where the caller names nothing else.
    auto exists = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0;
    };
    if (!sources_.tileLookups.apps) sources_.tileLookups.apps = DayStrip::liveAppLookup();
    if (!sources_.tileLookups.fileExists) sources_.tileLookups.fileExists = exists;
    auto& speed = sources_.boardLookups.speed;
    if (!speed.fileExists) speed.fileExists = exists;
    if (!speed.windowOwners) {
        speed.windowOwners = [] {
            std::set<std::int32_t> owners;
            for (const auto& window : OnScreenWindows::list()) owners.insert(window.ownerPID);
            return owners;
        };
    }
    if (!speed.workEvidence) {
        speed.workEvidence = [](const RankedApp& app, const ActivationFacts& activation,
                                const std::set<std::int32_t>& owners, Date now) {
            return gatherWorkEvidence(app.bundlePath, app.pids, activation, owners, now);
        };
    }
    if (!sources_.boardLookups.restartMonth) {
        sources_.boardLookups.restartMonth = [memo = std::make_shared<RestartMonthMemo>()](
                                                 std::optional<Date> boot, Date now, const icu::Calendar& calendar) {
            return (*memo)(boot, now, calendar);
        };
    }
    // The metric cards are read only when one opens, as they read then.
    QPointer<OverviewRefresh> self(this);
    state_.setTileMaker([self]() -> std::vector<OverviewTiles::Slot> {
        if (!self || self->gone_) return {};
        const Date now = self->sources_.clock();
        const icu::Calendar* calendar = self->calendar();
        if (!calendar) return {};
        return OverviewTiles::tileSlots(self->inputs(now).tiles, now, *calendar, self->sources_.tileLookups);
    });
    joined_.setSingleShot(true);
    connect(&joined_, &QTimer::timeout, this, &OverviewRefresh::refreshNow);
    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, &OverviewRefresh::refreshNow);
    for (QObject* object : std::initializer_list<QObject*>{sources_.vitals, sources_.memory, sources_.process}) {
        watch(object, "requestReadingRefresh()");
    }
    for (QObject* object : std::initializer_list<QObject*>{sources_.overview, sources_.cards, sources_.devices,
                                                          sources_.power, sources_.quickTools}) {
        watch(object);
    }
    // Of the apps state the board reads the installed list and whether the
    // startup items were read; its footprints, ledger and updates, written in
    // bursts at every package change, show nowhere here.
    if (auto* apps = sources_.apps) {
        connect(apps, &AppsState::installedChanged, this, &OverviewRefresh::requestRefresh);
        connect(apps, &AppsState::startupReadingChanged, this, &OverviewRefresh::requestRefresh);
    }
    // Of the network state the overview reads the traffic alone: its socket
    // listings and busy flags change every few seconds and show nowhere here.
    if (sources_.network) {
        connect(sources_.network, &NetworkTabState::usageChanged, this, &OverviewRefresh::requestReadingRefresh);
    }
    for (QObject* object : sources_.moreStates) watch(object);
    for (QObject* object : sources_.readingStates) watch(object, "requestReadingRefresh()");
    // A source going first (the app closing, a window's parts torn down in
    // another order) ends the refreshes: nothing may read it afterwards.
    for (QObject* object : std::initializer_list<QObject*>{sources_.vitals, sources_.memory, sources_.process,
                                                          sources_.overview, sources_.cards, sources_.apps,
                                                          sources_.network, sources_.devices, sources_.power,
                                                          sources_.quickTools}) {
        if (object) connect(object, &QObject::destroyed, this, &OverviewRefresh::sourceGone);
    }
    for (const auto* states : {&sources_.moreStates, &sources_.readingStates})
        for (QObject* object : *states)
            if (object) connect(object, &QObject::destroyed, this, &OverviewRefresh::sourceGone);
}

void OverviewRefresh::sourceGone() {
    if (gone_) return;
    gone_ = true;
    joined_.stop();
    wake_.stop();
    // Its lambdas may hold the other sources too.
    sources_ = OverviewSources{};
}

// Every change signal of a state asks for a refresh, so no reading is missed.
void OverviewRefresh::watch(QObject* object, const char* slot) {
    if (!object) return;
    const QMetaObject* meta = object->metaObject();
    const QMetaMethod request = metaObject()->method(metaObject()->indexOfSlot(slot));
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && method.parameterCount() == 0) {
            connect(object, method, this, request);
        }
    }
}

const icu::Calendar* OverviewRefresh::calendar() {
    if (!calendar_ && sources_.calendar) calendar_ = sources_.calendar();
    return calendar_.get();
}

const Usual::Window& OverviewRefresh::usualWindow(Date now, const icu::Calendar& calendar) {
    // The window moves at midnight only: found again on a new day (or a
    // clock set back before the day it was found on).
    if (!windowDay_ || now < windowDay_->first || now >= windowDay_->second) {
        window_ = Usual::window(now, calendar);
        windowDay_.reset();
        if (const auto start = startOfDay(now, calendar); start && window_.bounds && *start <= now) {
            windowDay_ = std::make_pair(*start, window_.bounds->second);
        }
    }
    return window_;
}

bool OverviewRefresh::offScreen() const { return sources_.shown && !sources_.shown(); }

void OverviewRefresh::requestRefresh() {
    if (gone_ || offScreen()) return;
    // A reading's wait gives way to a change that shows at once.
    if (!joined_.isActive() || joined_.remainingTime() > 0) joined_.start(0);
}

void OverviewRefresh::requestReadingRefresh() {
    if (gone_ || offScreen()) return;
    if (!joined_.isActive()) joined_.start(sources_.readingJoin);
}

void OverviewRefresh::resetSession() {
    if (sources_.cards) sources_.cards->setBentoSession({});
    requestRefresh();
}

OverviewInputs OverviewRefresh::inputs(Date now) const {
    OverviewInputs in = boardInputs(now);
    fillTiles(in);
    return in;
}

OverviewInputs OverviewRefresh::boardInputs(Date now) const {
    OverviewInputs in;
    auto& rows = in.rows;
    auto& board = in.board;
    if (auto* vitals = sources_.vitals) {
        rows.vitals = board.snapshot = vitals->now();
        board.history = SharedReading<VitalsHistory>::borrow(vitals->history());
        board.sampled = !vitals->history().health.empty();
    }
    if (auto* memory = sources_.memory) {
        rows.memory = board.speed.memory = memory->snapshot();
        board.speed.kernelPressure = memory->kernelPressure();
    }
    board.speed.ramGB = board.snapshot.ramGB;
    if (auto* process = sources_.process) {
        board.speed.processes = process->sharedSnapshot();
        board.speed.appsByMemory = process->rankings().topAppsByMemory;
        board.speed.appsByCPU = process->rankings().topAppsByCPU;
        board.speed.activation = {process->activation().frontmost, process->activation().lastInFront};
    }
    if (auto* overview = sources_.overview) {
        rows.awakeReadAt = board.awakeReadAt = overview->awakeReadAt();
        rows.awake = board.awake = overview->awake();
        rows.baselines = SharedReading<OverviewBaselines::Table>::borrow(overview->baselines());
        if (const auto found = overview->baselines().find("storage"); found != overview->baselines().end()) {
            board.storageBaseline = found->second;
        }
        board.updatesReadAt = overview->updatesReadAt();
        board.pendingUpdates = SharedReading<std::vector<PendingUpdate>>::borrow(overview->pendingUpdates());
        board.readAt = overview->readAt();
        board.wifi = overview->wifi();
        board.wifiTrail = SharedReading<std::vector<double>>::borrow(overview->wifiTrail());
        board.permissionGrants = SharedReading<std::vector<PermissionGrant>>::borrow(overview->permissionGrants());
        board.benchReadAt = overview->benchReadAt();
        board.downloads = overview->downloads();
        board.binReadAt = overview->binReadAt();
        board.trash = overview->trash();
        board.backup = overview->backup();
        board.modelFamily = overview->macModel().family;
        board.storageCapacityBytes = overview->storageCapacityBytes();
        board.storageHistory = SharedReading<std::vector<StorageSample>>::borrow(overview->storageHistory());
    }
    if (auto* apps = sources_.apps) {
        board.installed = SharedReading<std::vector<InstalledApp>>::borrow(apps->installed());
        board.startupScanned = apps->startupScanned();
    }
    if (sources_.devices && sources_.devicesSource) {
        rows.devicesScanned = board.devicesScanned = sources_.devices->scanned();
        rows.bluetooth = SharedReading<std::vector<BluetoothDevice>>::borrow(sources_.devices->bluetoothDevices());
        board.bluetooth = sources_.devices->bluetoothDevices();
    } else {
        // Nothing reads devices here: no row or metric card to wait for.
        rows.devicesScanned = true;
    }
    if (auto* power = sources_.power) {
        board.fans = {power->fanDaemonState(), power->fanCapabilities(), power->fanMode(), power->fanBusy()};
    }
    board.volumeName = sources_.volumeName ? sources_.volumeName() : rootVolumeName();
    if (auto* cards = sources_.cards) {
        board.widgetSize = cards->arrangement().widgetSize;
        board.speedReceipt = cards->freshReceipt(BentoWidget::speed, now);
        board.restartReceipt = cards->freshReceipt(BentoWidget::restart, now);
    }
    if (sources_.fillMore) sources_.fillMore(in);
    return in;
}

void OverviewRefresh::fillTiles(OverviewInputs& in) const {
    auto& tiles = in.tiles;
    const BentoInputs& board = in.board;
    tiles.vitals = in.rows.vitals;
    tiles.history = board.history;
    tiles.memory = in.rows.memory;
    if (auto* process = sources_.process) tiles.consumers = consumerItems(*process);
    if (auto* overview = sources_.overview) {
        tiles.updatesReadAt = board.updatesReadAt;
        tiles.pendingUpdates = board.pendingUpdates;
        tiles.readAt = board.readAt;
        tiles.wifi = board.wifi;
        tiles.wifiTrail = board.wifiTrail;
        tiles.permissionGrants = board.permissionGrants;
        tiles.benchReadAt = board.benchReadAt;
        tiles.photos = overview->photos();
        tiles.downloads = board.downloads;
        tiles.binReadAt = board.binReadAt;
        tiles.trash = board.trash;
        tiles.sleepHolders = overview->sleepHolders();
        tiles.backup = board.backup;
    }
    if (auto* apps = sources_.apps) tiles.appUpdates = SharedReading<std::vector<AppUpdate>>::borrow(apps->updates());
    if (auto* network = sources_.network) tiles.usage = network->usage();
    tiles.devicesScanned = in.rows.devicesScanned;
    tiles.bluetooth = in.rows.bluetooth;
    if (auto* power = sources_.power) {
        if (!power->energyModes().empty()) tiles.energyMode = power->energyMode();
    }
    if (auto* tools = sources_.quickTools) {
        tiles.keepAwakeOn = tools->awakeEnabled();
        tiles.keepAwakeUntil = tools->awakeUntil();
    }
    tiles.ownPid = static_cast<std::int32_t>(::getpid());
    tiles.fullDiskAccessGranted = board.fullDiskAccessGranted;
}

void OverviewRefresh::refreshNow() {
    joined_.stop();
    if (gone_) return;
    const Date now = sources_.clock();
    const icu::Calendar* calendar = this->calendar();
    if (!calendar) return;
    // The metric cards' inputs are for the tile maker alone: a refresh reads what the rows and board show.
    const OverviewInputs in = boardInputs(now);

    // One window for every reading judged against its usual days.
    const Usual::Window& window = usualWindow(now, *calendar);
    auto rows = OverviewRowReadings::rowSlots(in.rows, window, rowMemo_);
    OverviewRowReadings::Arranged arranged;
    if (auto* cards = sources_.cards) {
        arranged = OverviewRowReadings::arranged(std::move(rows), cards->order(), cards->hidden());
    } else {
        arranged = OverviewRowReadings::arranged(std::move(rows), OverviewCardsState::defaultOrder(),
                                                 OverviewCardsState::defaultHidden());
    }
    auto concerns = OverviewRowReadings::concerns(arranged);
    state_.setRows(std::move(arranged), std::move(concerns));

    auto made = BentoAssembly::widgetSlots(in.board, now, *calendar, sources_.boardLookups, window, cardMemo_);
    if (auto* cardsState = sources_.cards) {
        // The cards and the session move through the settlement; only the
        // slots and the session's last drawings keep copies of their own.
        BentoBoard board = BentoAssembly::board(
            BentoAssembly::cards(made, BentoAssembly::pressingWidget(in.board.snapshot, now, *calendar,
                                                                     sources_.boardLookups.restartMonth)),
            cardsState->arrangement(), cardsState->takeBentoSession());
        board.speedQuitTargets = BentoAssembly::speedQuitTargets(in.board, now, sources_.boardLookups);
        cardsState->setBentoSession(std::move(board.session));
        // What the board learned about its widgets; the store writes only what changed.
        if (!ledgerIsKnown(cardsState->arrangement(), board.ledger)) {
            OverviewArrangement arrangement = cardsState->arrangement();
            OverviewArrangementStore::recordSettlementLedger(arrangement, board.ledger);
            cardsState->setArrangement(std::move(arrangement));
        }
        state_.setBoard(std::move(made), std::move(board));
        if (const auto expiry = cardsState->nextReceiptExpiry(now)) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*expiry - now).count();
            wake_.start(static_cast<int>(std::clamp<long long>(wait + 1, 0, 90'000)));
        }
    }
}

}  // namespace vantry
