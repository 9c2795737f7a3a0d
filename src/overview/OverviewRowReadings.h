#pragma once

#include "base/SharedReading.h"

#include "model/BluetoothDevice.h"
#include "model/Snapshot.h"
#include "monitoring/OverviewBaselines.h"
#include "overview/LastBuilt.h"
#include "overview/OverviewRowReading.h"
#include "system/SystemVitals.h"

#include <unicode/calendar.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vantry {

// The overview's five reading rows (storage, sleep, speed, battery,
// devices), built from the readings copied out of the app's states.
namespace OverviewRowReadings {

// A row to show, or the domain of one whose source has not been read yet.
struct Slot {
    std::variant<OverviewRowReading, MetricDomain> value;

    MetricDomain id() const;
    const OverviewRowReading* ready() const { return std::get_if<OverviewRowReading>(&value); }
    bool isPending() const { return std::holds_alternative<MetricDomain>(value); }
    friend bool operator==(const Slot&, const Slot&) = default;
};

// What the rows read.
struct Inputs {
    VitalsSnapshot vitals = VitalsSnapshot::empty(Date{});  // diskTotalGB and ramGB 0: not sampled
    Snapshot memory;                                       // totalGB 0: not sampled
    std::optional<Date> awakeReadAt;
    std::optional<std::vector<AwakeHour>> awake;
    bool devicesScanned = false;
    SharedReading<std::vector<BluetoothDevice>> bluetooth;
    SharedReading<OverviewBaselines::Table> baselines;
};

// What the rows built last, each kept with what it read: a refresh whose
// readings left a row's inputs (or a band's days and window) as they were
// builds none of it again. The speed row reads the memory picture of every
// tick and is built each time.
struct Memo {
    LastBuilt<Usual::Band, std::vector<BaselineDay>, Usual::Window> storageBand, speedBand, batteryBand;
    LastBuilt<std::optional<OverviewRowReading>, double, double, Usual::Band> storage;
    LastBuilt<std::optional<OverviewRowReading>, std::vector<AwakeHour>> awake;
    LastBuilt<std::optional<OverviewRowReading>, std::optional<BatteryInfo>, Usual::Band> battery;
    LastBuilt<std::optional<OverviewRowReading>, std::vector<BluetoothDevice>> devices;
};

// At most five slots: storage, sleep, speed, battery, devices; each reading
// judged against its usual days within `window` (Usual::window of now).
std::vector<Slot> rowSlots(const Inputs& inputs, const Usual::Window& window);
// The same, reusing what `memo` kept where the inputs are unchanged.
std::vector<Slot> rowSlots(const Inputs& inputs, const Usual::Window& window, Memo& memo);
std::vector<Slot> rowSlots(const Inputs& inputs, Date now, const icu::Calendar& calendar);

struct Arranged {
    std::vector<Slot> shown;               // in the user's card order
    std::vector<MetricDomain> hidden;      // present but hidden by the user, in card order
};
Arranged arranged(std::vector<Slot> slots, const std::vector<MetricDomain>& order,
                  const std::set<MetricDomain>& hidden);
// The concerns of the shown ready rows, in their order.
std::vector<RowConcern> concerns(const Arranged& arranged);

// Today's value against the "usual" band of a reading's days.
UsualReading usualReading(double concern, const Usual::Band& band);
UsualReading usualReading(double concern, const std::vector<BaselineDay>& days, Date now,
                          const icu::Calendar& calendar);

// Each row from its reading's band (Usual::band of its days), or from the
// days themselves.
std::optional<OverviewRowReading> storageRow(double freeGB, double totalGB, const Usual::Band& band);
std::optional<OverviewRowReading> storageRow(double freeGB, double totalGB, const std::vector<BaselineDay>& days,
                                             Date now, const icu::Calendar& calendar);
std::optional<OverviewRowReading> speedRow(const Snapshot& memory, const Usual::Band& band);
std::optional<OverviewRowReading> speedRow(const Snapshot& memory, const std::vector<BaselineDay>& days, Date now,
                                           const icu::Calendar& calendar);
std::optional<OverviewRowReading> batteryRow(const std::optional<BatteryInfo>& battery, const Usual::Band& band);
std::optional<OverviewRowReading> batteryRow(const std::optional<BatteryInfo>& battery,
                                             const std::vector<BaselineDay>& days, Date now,
                                             const icu::Calendar& calendar);
std::optional<RowConcern> spaceConcern(double freeFraction, Usual::Standing standing);

// The sleep row over today's hours; nothing when no hour is known.
std::optional<OverviewRowReading> awakeRow(const std::vector<AwakeHour>& hours);
// At most two (id, name) pairs, the longest holder first.
std::vector<std::pair<std::string, std::string>> topHolders(const std::vector<AwakeHour>& hours);
// The devices row; nothing when no connected device reports a charge.
std::optional<OverviewRowReading> devicesRow(const std::vector<BluetoothDevice>& devices);
// Connected devices with a charge, the first of each id, lowest charge first.
std::vector<BluetoothDevice> chargedDevices(const std::vector<BluetoothDevice>& devices);
// At or below its own warning level, else at or below 20 %.
bool isLow(const BluetoothDevice& device);
DeviceRing deviceRing(const BluetoothDevice& device);

}  // namespace OverviewRowReadings

}  // namespace vantry
