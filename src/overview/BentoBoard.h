#pragma once

#include "monitoring/BackupStatus.h"
#include "base/SharedReading.h"

#include "model/MetricDomain.h"
#include "model/OverviewArrangement.h"
#include "model/StorageSample.h"
#include "overview/BentoReadings.h"
#include "overview/BentoSettlement.h"
#include "overview/LastBuilt.h"
#include "overview/OverviewVerdict.h"
#include "overview/RestartMonth.h"
#include "system/SystemVitals.h"
#include "system/Usual.h"

#include <unicode/calendar.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Every reading the board's cards take, read out of the app's states once per
// refresh (the larger ones shared with the rows and tiles, never copied), so
// the whole board is a pure function of this record.
struct BentoInputs {
    VitalsSnapshot snapshot = VitalsSnapshot::empty(Date{});
    bool sampled = false;  // a vitals sample has been taken since launch
    SharedReading<VitalsHistory> history;
    BentoReadings::SpeedFacts speed;
    SharedReading<std::vector<InstalledApp>> installed;
    bool startupScanned = false;
    // Nothing: no source fills the devices reading on this computer yet.
    std::optional<std::vector<BluetoothDevice>> bluetooth;
    bool devicesScanned = false;
    // Nothing: the browsers are not listed on this computer yet (no card).
    struct Browser {
        std::string name;
        std::optional<std::string> appPath;
    };
    std::optional<std::vector<Browser>> browsers;
    bool browsersScanning = false;
    bool emptyingTrash = false;
    std::vector<BentoReadings::CategoryTotal> ledgerCategories;
    std::int64_t ledgerCapacityBytes = 0;  // used and available: the span of the Space bar
    std::vector<std::int64_t> cleanedBytes;  // of the clean history's records
    BentoReadings::FanFacts fans;
    bool fullDiskAccessGranted = false;
    bool canOpenUpdater = false;
    std::string volumeName;  // of the startup volume; "" when unlabelled
    // The overview's slow readings.
    std::optional<Date> readAt;
    // The desktop's backup tool's reading; none: no backup tool to read.
    std::optional<BackupStatus> backup;
    std::optional<Date> benchReadAt;
    std::optional<BenchFolder> downloads;
    std::optional<Date> awakeReadAt;
    std::optional<std::vector<AwakeHour>> awake;
    std::optional<WiFiReading> wifi;
    SharedReading<std::vector<double>> wifiTrail;
    std::optional<Date> updatesReadAt;
    SharedReading<std::vector<PendingUpdate>> pendingUpdates;
    std::optional<Date> binReadAt;
    std::optional<BenchFolder> trash;
    SharedReading<std::vector<PermissionGrant>> permissionGrants;
    std::string modelFamily;
    std::vector<BaselineDay> storageBaseline;
    std::optional<std::int64_t> storageCapacityBytes;
    SharedReading<std::vector<StorageSample>> storageHistory;
    // The arrangement and the receipts still fresh.
    std::map<BentoWidget, WidgetSize> widgetSize;
    std::optional<ActReceipt> speedReceipt;
    std::optional<ActReceipt> restartReceipt;
    // The digest's tasks offered to the overview, and whether every reading
    // they stand on has answered (until then no all-clear is said).
    std::vector<OverviewVerdict::Task> candidates;
    bool candidatesComplete = true;
};

// The system facts some cards ask for as they are built.
struct BentoLookups {
    BentoReadings::SpeedProbes speed;
    std::function<std::optional<std::string>(const std::string& path)> accentHex;
    // The restart card's month; `restartMonth` itself when none is given.
    RestartMonthMemo::Reader restartMonth;
};

// One slot per widget while the cards are made: waiting for a first
// reading, unavailable (read and failed), or built.
struct BentoSlot {
    enum class Kind { waiting, unavailable, built };
    BentoWidget widget = BentoWidget::battery;
    Kind kind = Kind::waiting;
    std::optional<BentoCard> card;  // waiting and unavailable carry their plain card
    friend bool operator==(const BentoSlot&, const BentoSlot&) = default;
};

// What the board shows: the cards on the page in the user's order, the
// widgets in the tray, the arrivals, the settlement's ledger, the session to
// keep and the processes the speed card's quit would end.
struct BentoBoard {
    std::vector<BentoCard> cards;
    std::vector<BentoWidget> tray;
    std::set<BentoWidget> arrivals;
    BentoSettlementLedger ledger;
    BentoSession session;
    std::vector<ProcessToken> speedQuitTargets;
};

namespace BentoAssembly {

// What the cards built last, each kept with what it read: a refresh whose
// readings left a card's inputs as they were builds none of it again. The
// cards that read every tick's sample (network, temperature, speed) and the
// cheap ones are built each time; the sleep card is kept only while no
// accent lookup is given (its answers are not among the inputs).
struct Memo {
    LastBuilt<Usual::Band, std::vector<BaselineDay>, Usual::Window> spaceBand;
    LastBuilt<BentoReadings::Result, BentoReadings::SpaceInputs> space;
    LastBuilt<BentoReadings::Result, std::vector<AwakeHour>> awake;
    LastBuilt<BentoReadings::Result, std::vector<BluetoothDevice>> devices;
    LastBuilt<BentoReadings::Result, std::optional<BenchFolder>> downloads;
    LastBuilt<BentoReadings::Result, std::optional<BenchFolder>, bool> bin;
    LastBuilt<BentoReadings::Result, int, std::optional<std::vector<MonthDay>>> restart;
};

// The 17 slots in widget order; the space card learns while the storage
// baseline has too few days within `window` (Usual::window of now).
std::vector<BentoSlot> widgetSlots(const BentoInputs& inputs, Date now, const icu::Calendar& calendar,
                                   const BentoLookups& lookups, const Usual::Window& window);
// The same, reusing what `memo` kept where the inputs are unchanged.
std::vector<BentoSlot> widgetSlots(const BentoInputs& inputs, Date now, const icu::Calendar& calendar,
                                   const BentoLookups& lookups, const Usual::Window& window, Memo& memo);
std::vector<BentoSlot> widgetSlots(const BentoInputs& inputs, Date now, const icu::Calendar& calendar,
                                   const BentoLookups& lookups);
// The filled slots' cards, with `needsYou` kept only on the pressing widget
// among speed, space, temperature and restart.
std::vector<BentoCard> cards(const std::vector<BentoSlot>& slots, std::optional<BentoWidget> pressing);
std::optional<BentoWidget> pressingWidget(const VitalsSnapshot& snapshot, Date now, const icu::Calendar& calendar);
// The same, counting the days since the boot through `restartMonth` (a
// memo's, asked once a day) where one is given.
std::optional<BentoWidget> pressingWidget(const VitalsSnapshot& snapshot, Date now, const icu::Calendar& calendar,
                                          const RestartMonthMemo::Reader& restartMonth);
// True when every offered task is urgent (those have cards of their own).
bool healthy(const std::vector<OverviewVerdict::Task>& candidates);
// Settles the cards and splits them into the page and the tray.
BentoBoard board(std::vector<BentoCard> cards, const OverviewArrangement& arrangement, BentoSession session);
// The processes the speed card's quit foot would end, from the scan its
// sentence is made from; empty when the card offers no quit.
std::vector<ProcessToken> speedQuitTargets(const BentoInputs& inputs, Date now, const BentoLookups& lookups);
// The space card's detail level for the size the user gave it.
int spaceDetailLevel(const std::map<BentoWidget, WidgetSize>& sizes);
// Weeks until the disk is full, from the daily free-space history.
std::optional<double> weeksOfSpaceLeft(const std::vector<StorageSample>& history,
                                       std::optional<std::int64_t> capacityBytes, Date now);

}  // namespace BentoAssembly

}  // namespace vantry
