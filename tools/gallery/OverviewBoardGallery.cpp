/*
 * Shows the overview board filled with sample readings. sampleInputs() describes one computer at a
 * given moment, and BentoAssembly turns that into slots, then cards, then a board ordered by
 * sampleArrangement(). The constructor places each card by hand on the lattice and lists the
 * widgets that are off the board in a line below. One moment is used throughout, so ages such as
 * the uptime agree between the samples and the cards.
 */
#include "gallery/OverviewBoardGallery.h"

#include "gallery/GalleryMachine.h"

#include "gallery/KitGallery.h"
#include "overview/BentoLattice.h"
#include "overview/BentoLayout.h"
#include "overview/views/BentoWidgetView.h"
#include "overview/views/WidgetCard.h"

#include <QLabel>
#include <QVBoxLayout>

#include <unicode/calendar.h>

#include <cmath>

namespace vantry {

namespace {

using namespace std::chrono;
using W = BentoWidget;

// Makes a smooth trail of samples, a sine around the base that is cut off at zero. With base
// 600'000, swing 500'000 and phase 0.3 the first sample is about 747'800; a new wave begins
// roughly every 14 samples.
std::deque<double> wave(std::size_t count, double base, double swing, double phase) {
    std::deque<double> samples;
    for (std::size_t i = 0; i < count; ++i) {
        samples.push_back(std::max(0.0, base + swing * std::sin(phase + 0.45 * static_cast<double>(i))));
    }
    return samples;
}

}  // namespace

QWidget* bentoCardBody(const BentoCard& card) {
    return BentoWidgetView::body(card, BentoWidgetView::stateFor(card.reading, false, false), {}, {});
}

// The sample computer. Times are counted back from the given moment, so the same ages come out
// whenever the gallery runs. The apps' entry paths tie the parts together: the same path names Vim
// in the memory list, the installed apps and the hours kept awake.
BentoInputs OverviewBoardGallery::sampleInputs(Date now) {
    BentoInputs in;
    in.sampled = true;
    VitalsSnapshot& s = in.snapshot;
    s.chip = "AMD Ryzen 7 7840U";
    s.macOS = "Debian GNU/Linux 12 (bookworm)";
    s.ramGB = 32;
    s.diskTotalGB = 1000;
    s.diskFreeGB = 86;
    // Rates are bytes per second in binary units: 1.4 times 1'048'576 is about 1'468'000.
    s.netDownBps = 1.4 * 1'048'576;
    s.netUpBps = 42 * 1'024;
    s.netLink = "Wi-Fi";
    s.cpuTempC = 71.4;
    s.fanRPM = 2'600;
    s.fanCount = 1;
    s.bootTime = now - hours(24 * 16);
    BatteryInfo battery;
    battery.percent = 64;
    battery.timeRemainingMin = 215;
    s.battery = battery;
    in.history.edit().netDown = wave(40, 600'000, 500'000, 0.3);
    in.history.edit().netUp = wave(40, 40'000, 30'000, 1.1);

    in.speed.memory.totalGB = 32;
    in.speed.memory.swapUsedGB = 3.2;
    in.speed.memory.pressureLevel = MemoryPressureLevel::warn;
    in.speed.ramGB = 32;
    RankedApp idle;
    // Vim holds the most memory, 6.1 GB, but was last in front five hours ago, while Firefox is in
    // front with 2.4 GB.
    idle.bundlePath = GalleryMachine::shared().entryPath("vim.desktop");
    idle.name = "Vim";
    idle.residentGB = 6.1;
    RankedApp front;
    front.bundlePath = GalleryMachine::shared().entryPath("firefox-esr.desktop");
    front.name = "Firefox ESR";
    front.residentGB = 2.4;
    in.speed.appsByMemory = {front, idle};
    in.speed.activation.frontmost = front.bundlePath;
    in.speed.activation.lastInFront[idle.bundlePath] = now - hours(5);

    in.installed.edit().push_back(InstalledApp("vim", "Vim", idle.bundlePath, std::nullopt, "9", 0, 0,
                                        {}, now - hours(24 * 400), std::nullopt, false, false, "", false,
                                        std::nullopt));
    in.startupScanned = true;
    // The list has to exist before the devices are added below, because they are pushed through
    // the optional.
    in.bluetooth = std::vector<BluetoothDevice>{};
    in.devicesScanned = true;
    BluetoothDevice keys;
    keys.id = keys.name = "Keyboard K380";
    keys.kind = "Keyboard";
    keys.connected = true;
    keys.battery = 18;
    // Starts as a copy of the keyboard, so it is connected too; the id, name, kind and battery are
    // then replaced.
    BluetoothDevice mouse = keys;
    mouse.id = mouse.name = "MX Anywhere";
    mouse.kind = "Mouse";
    mouse.battery = 72;
    in.bluetooth->push_back(keys);
    in.bluetooth->push_back(mouse);
    in.emptyingTrash = false;
    // The five categories add up to 602 of the 1'000 GB. With 86 GB free in the snapshot, 312 GB
    // belong to no category listed here.
    in.ledgerCategories = {{DiskCategoryID::apps, 212'000'000'000},
                           {DiskCategoryID::documents, 160'000'000'000},
                           {DiskCategoryID::downloads, 95'000'000'000},
                           {DiskCategoryID::movies, 74'000'000'000},
                           {DiskCategoryID::systemData, 61'000'000'000}};
    in.ledgerCapacityBytes = 1'000'000'000'000;
    in.cleanedBytes = {14'200'000'000};
    in.fans.daemon = FanDaemonState::enabled;
    in.fans.capabilities = {{0, 1'000, 5'000, 2'600, true, std::nullopt}};
    in.fullDiskAccessGranted = true;
    in.canOpenUpdater = true;
    in.volumeName = "Work";
    in.readAt = in.benchReadAt = in.awakeReadAt = in.updatesReadAt = now;
    in.binReadAt = now;  // read, and the Trash would not open: in.trash stays absent
    in.browsersScanning = true;  // the browsers are still being listed
    in.downloads = BenchFolder{8'400'000'000, 46, 6'100'000'000, 31, {}};
    std::vector<AwakeHour> day(24);
    for (int h = 0; h < 24; ++h) {
        day[h].hour = h;
        // The day is known up to and including hour 15; the hours from 16 on are unknown and have
        // no awake share.
        day[h].known = h <= 15;
        day[h].awake = h < 7 ? 0.02 : h <= 15 ? 0.9 : 0;
        // Sets the first holder for hours 8 to 15. The line after it adds a second for 12 to 14,
        // which lie inside that range, so those hours have two.
        if (h >= 8 && h <= 15) day[h].holders = {{idle.bundlePath, "Vim", 0.6}};
        if (h >= 12 && h <= 14) day[h].holders.push_back({front.bundlePath, "Python", 0.3});
    }
    in.awake = day;
    WiFiReading wifi;
    wifi.band = WiFiSignalBand::usable;
    wifi.rssi = -61;
    wifi.frequency = WiFiFrequencyBand::fiveGHz;
    wifi.rateMbps = 866.7;
    in.wifi = wifi;
    for (double v : wave(30, -60, 6, 0.2)) in.wifiTrail.edit().push_back(v);
    in.pendingUpdates = {{"linux-image-6.1.0-18-amd64", std::nullopt, "k", true, 98'000'000},
                         {"firefox-esr", std::nullopt, "f", false, 71'000'000},
                         {"libreoffice-core", std::nullopt, "l", false, 120'000'000}};
    // A list that is present but empty, which is not the same as leaving the optional unset.
    in.permissionGrants = std::vector<PermissionGrant>{};
    in.modelFamily = "ThinkPad X13";
    in.candidates = {{false, std::nullopt}};
    return in;
}

// What a user might have changed on the board: two sizes, one ground and two hidden widgets.
// Widgets not named here keep their defaults.
OverviewArrangement OverviewBoardGallery::sampleArrangement() {
    OverviewArrangement arrangement;
    arrangement.widgetSize = {{W::awake, WidgetSize::tall}, {W::space, WidgetSize::wide}};
    arrangement.widgetGround = {{W::wifi, WidgetGround::ink}};
    arrangement.widgetsHidden = {W::permissions, W::network};
    return arrangement;
}

OverviewBoardGallery::OverviewBoardGallery(QWidget* parent) : QWidget(parent) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    const Date now = system_clock::now();
    const BentoInputs inputs = sampleInputs(now);
    const OverviewArrangement arrangement = sampleArrangement();
    BentoLookups lookups;
    // Gives a colour only for paths containing "vim", so the board shows cards with an accent and
    // cards without one.
    lookups.accentHex = [](const std::string& path) -> std::optional<std::string> {
        return path.find("vim") != std::string::npos ? std::optional<std::string>("#2F9E6E") : std::nullopt;
    };
    const auto made = BentoAssembly::widgetSlots(inputs, now, *calendar, lookups);
    const auto cards = BentoAssembly::cards(made, BentoAssembly::pressingWidget(inputs.snapshot, now, *calendar));
    const BentoBoard board = BentoAssembly::board(cards, arrangement, {});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    QVBoxLayout* page = KitGallery::addSection(column, QStringLiteral("Your computer today"));

    const BentoLattice lattice(BentoLattice::kMaxLane);
    std::vector<BentoWidget> shown;
    for (const BentoCard& card : board.cards) shown.push_back(card.widget);
    // The layout takes the widgets in the order of the board's cards, which lets the loop below
    // match them by index.
    const auto layout = boardLayout(shown, arrangement.widgetSize, lattice.columns);
    auto* grid = new QWidget;
    // The height is rounded up, so a fraction of a pixel does not cut the last row.
    grid->setFixedSize(static_cast<int>(lattice.lane),
                       static_cast<int>(std::ceil(BentoLattice::height(layout.rows, lattice.unit))));
    // placed[i] belongs to cards[i]; sorting or filtering either list in between would put cards
    // into the wrong slots.
    for (std::size_t i = 0; i < layout.placed.size(); ++i) {
        const BentoCard& card = board.cards[i];
        const auto& slot = layout.placed[i];
        const BentoRect rect = placedRect(lattice, {slot.column, slot.row, slot.span}, lattice.lane);
        // A ground chosen in the arrangement wins over the widget's default, as for the Wi-Fi card
        // here.
        const auto ground = arrangement.widgetGround.contains(card.widget) ? arrangement.widgetGround.at(card.widget)
                                                                           : defaultGround(card.widget);
        const WidgetState state = widgetState(card.reading, false, WidgetState::resting).value_or(WidgetState::resting);
        // The grid has no layout, so each card is made its child and given its rectangle directly.
        // The slot's span goes to the card as well, so it knows the size it is drawn at.
        auto* made = new WidgetCard(card.widget, {ground, card.tone(), state, slot.span}, bentoCardBody(card), grid);
        made->setGeometry(QRectF(rect.x, rect.y, rect.width, rect.height).toRect());
    }
    page->addWidget(grid);

    QStringList tray;
    // The tray holds the widgets that are not on the board; their titles are joined into one plain
    // line of text.
    for (BentoWidget widget : board.tray) tray << QString::fromUtf8(title(widget));
    auto* trayLine = new QLabel(tray.join(QStringLiteral(" · ")));
    trayLine->setTextFormat(Qt::PlainText);
    KitGallery::addSection(column, QStringLiteral("Off this page"))->addWidget(trayLine);
    column->addStretch(1);
}

}  // namespace vantry
