#include "devices/services/DevicesState.h"
#include "model/services/AppServices.h"
#include "model/services/PowerState.h"
#include "model/services/SettingsState.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "network/services/NetworkTabState.h"
#include "overview/services/OverviewState.h"
#include "overview/views/MachineProfileSheet.h"
#include "ui/KitTesting.h"
#include "ui/views/KitEnvironment.h"
#include "overview/views/MetricSheet.h"
#include "overview/views/MetricSheetPanel.h"
#include "platform/Log.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/ControlPillButton.h"
#include "ui/views/DetailSheetReadouts.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/TextFit.h"
#include "ui/views/ModeStrip.h"

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantry {
namespace metricSheetViewTest {
namespace {

// A window holding one sheet over states the test writes, with recording
// process and energy services in its environment.
struct SheetWindow {
    SheetWindow() {
        test::ensureApp();
        services.processes = &processes;
        services.energy = &energy;
        KitEnvironment::setOverrides(&root, EnvironmentOverrides{.services = &services});
        root.resize(460, 900);
        new QVBoxLayout(&root);
    }

    MetricSheet* open(MetricDomain domain, MetricSheetReach reach = {}) {
        MetricTile tile;
        tile.domain = domain;
        tile.instrument = {MetricInstrument::Level{{0.3, 0.5, 0.4}, 1}};
        MetricSheetSources sources{.memory = &memory, .vitals = &vitals, .process = &process, .network = &network,
                                   .power = &power, .devices = &devices, .overview = &overview, .settings = &settings};
        sheet = new MetricSheet(tile, sources, std::move(reach));
        root.layout()->addWidget(sheet);
        root.show();
        QApplication::processEvents();
        return sheet;
    }

    // (A cast, not findChildren<T>: the mode strip has no meta-object of its own.)
    template <class T>
    QList<T*> all() const {
        QList<T*> found;
        for (auto* widget : sheet->findChildren<QWidget*>())
            if (auto* match = dynamic_cast<T*>(widget)) found << match;
        return found;
    }

    // The subject's button, once the sheet shows it with `title`.
    ControlPillButton* pill(const QString& title) const {
        ControlPillButton* found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                found = nullptr;
                for (auto* button : sheet->findChildren<ControlPillButton*>())
                    if (button->isVisible() && button->text() == title) found = button;
                return found != nullptr;
            },
            5000);
        return shown ? found : nullptr;
    }

    bool appReady = (test::ensureApp(), true);
    MemoryState memory;
    VitalsState vitals;
    ProcessState process;
    NetworkTabState network;
    PowerState power;
    DevicesState devices;
    OverviewState overview;
    SettingsState settings;
    test::RecordingProcesses processes;
    test::RecordingEnergy energy;
    AppServices services;
    QWidget root;
    MetricSheet* sheet = nullptr;
};

TrackedProcess userProcess(std::int32_t pid, std::uint64_t start) {
    TrackedProcess process;
    process.pid = pid;
    process.uid = ::getuid();
    process.startTime = start;
    process.comm = "editor";
    return process;
}

TEST(MetricSheetView, PauseThenResumeTheAppHoldingTheMostFollowingTheScan) {
    SheetWindow window;
    window.process.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(),
                                               {userProcess(4100, 41000), userProcess(4101, 41010)}));
    ProcessRankings rankings;
    rankings.topConsumers = {RankedApp{.bundlePath = "", .name = "Editor", .pid = 4100, .pids = {4100, 4101},
                                       .residentGB = 3}};
    window.process.setRankings(rankings);
    window.open(MetricDomain::speed);

    ControlPillButton* pause = window.pill("Pause");
    ASSERT_TRUE(pause);
    pause->click();
    ASSERT_EQ(window.processes.calls.size(), 1u);
    EXPECT_EQ(window.processes.calls[0].what, "pause");
    EXPECT_EQ(window.processes.calls[0].processes, (std::vector<ProcessToken>{{4100, 41000}, {4101, 41010}}));

    // The service pauses them; the sheet follows the state on its own, and
    // offers to resume them although none is left to pause.
    window.process.setSuspendedPids({4100, 4101});
    ControlPillButton* resume = window.pill("Resume");
    ASSERT_TRUE(resume);
    resume->click();
    ASSERT_EQ(window.processes.calls.size(), 2u);
    EXPECT_EQ(window.processes.calls[1].what, "resume");
    EXPECT_EQ(window.processes.calls[1].processes, (std::vector<ProcessToken>{{4100, 41000}, {4101, 41010}}));
}

TEST(MetricSheetView, TheEnergyStripSetsTheModeAndFollowsIt) {
    SheetWindow window;
    window.power.setEnergyModes({EnergyMode::automatic});
    window.open(MetricDomain::battery);
    EXPECT_TRUE(window.all<ModeStrip>().isEmpty());

    window.power.setEnergyModes({EnergyMode::automatic, EnergyMode::lowPower, EnergyMode::highPower});
    // The strip on screen (one replaced by a rebuild may still await deletion).
    const auto shownStrip = [&]() -> ModeStrip* {
        for (auto* strip : window.all<ModeStrip>())
            if (strip->isVisible()) return strip;
        return nullptr;
    };
    ModeStrip* strip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (strip = shownStrip()) != nullptr; }, 5000));
    EXPECT_EQ(strip->labels().size(), 3);
    EXPECT_EQ(strip->selected(), 0);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->segmentRect(1).center().toPoint());
    EXPECT_EQ(window.energy.modes, (std::vector<EnergyMode>{EnergyMode::lowPower}));

    // The service switches and reports the mode: the strip shows it.
    window.power.setEnergyMode(EnergyMode::lowPower);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownStrip() && shownStrip()->selected() == 1; }, 5000));
}

TEST(MetricSheetView, QuitItAsksThenQuitsTheHolderByIdentity) {
    SheetWindow window;
    window.process.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), {userProcess(4200, 42000)}));
    window.overview.setSleepHolders(std::vector<SleepAssertions::Holder>{{4200, "player", "PreventSystemSleep", 900}});
    window.open(MetricDomain::sleep);

    // The question shown now (an answered one may still await deletion).
    const auto asked = [&]() -> ConfirmationDialog* {
        for (auto* dialog : window.root.findChildren<ConfirmationDialog*>())
            if (dialog->isVisible()) return dialog;
        return nullptr;
    };
    ControlPillButton* quit = window.pill("Quit it");
    ASSERT_TRUE(quit);
    quit->click();
    QApplication::processEvents();
    auto* ask = asked();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->titleLabel()->text(), "Quit player?");
    EXPECT_TRUE(window.processes.calls.empty());
    ask->cancelButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(window.processes.calls.empty());

    EXPECT_FALSE(asked());
    quit->click();
    QApplication::processEvents();
    ask = asked();
    ASSERT_TRUE(ask);
    ask->confirm();
    ASSERT_EQ(window.processes.calls.size(), 1u);
    EXPECT_EQ(window.processes.calls[0].what, "quitProcess");
    EXPECT_EQ(window.processes.calls[0].processes, (std::vector<ProcessToken>{{4200, 42000}}));
    EXPECT_EQ(window.processes.calls[0].name, "player");
}

TEST(MetricSheetView, TheNetworkLinkComesWithThePageSwitch) {
    SheetWindow window;
    std::vector<DesktopSection> went;
    window.settings.setFeatures({});
    window.open(MetricDomain::network, {.navigate = [&](DesktopSection s) { went.push_back(s); }});
    EXPECT_TRUE(window.all<LinkButton>().isEmpty());

    window.settings.setFeatures({FeatureFlag::network});
    LinkButton* link = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (auto* shown : window.all<LinkButton>())
                if (shown->isVisible()) link = shown;
            return link != nullptr;
        },
        5000));
    link->click();
    EXPECT_EQ(went, (std::vector<DesktopSection>{DesktopSection::network}));
}

TEST(MetricSheetView, BlocksWithNothingInThemAreLeftOut) {
    SheetWindow window;
    window.open(MetricDomain::restart);
    EXPECT_TRUE(window.all<DetailSheetChart>().isEmpty());
    EXPECT_TRUE(window.all<DetailSheetRow>().isEmpty());
    EXPECT_TRUE(window.all<DetailSheetSubject>().isEmpty());
    EXPECT_TRUE(window.all<LinkButton>().isEmpty());
    EXPECT_EQ(window.all<DetailSheetEyebrow>().size(), 1);
    EXPECT_EQ(window.all<DetailSheetProvenance>().size(), 1);

    // Temperature names a link title, but no page shows more of it.
    SheetWindow warm;
    warm.open(MetricDomain::temperature);
    EXPECT_TRUE(warm.sheet->content().linkTitle);
    EXPECT_TRUE(warm.all<LinkButton>().isEmpty());
    EXPECT_EQ(warm.all<DetailSheetChart>().size(), 1);
}

TEST(MetricSheetView, ReadAsADialogNamedByItsTitleWithRowsReadAsLabelAndValue) {
    SheetWindow window;
    window.memory.setSnapshot(Snapshot{.totalGB = 16, .freeGB = 4, .appGB = 6, .wiredGB = 2, .compressedGB = 1,
                                       .cachedGB = 2});
    auto* sheet = window.open(MetricDomain::speed);
    MetricSheetPanel panel(sheet->eyebrow(), [] {}, nullptr);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&panel);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), "Speed");

    QStringList spoken;
    for (auto* row : window.all<DetailSheetRow>()) spoken << row->accessibleLabel();
    EXPECT_TRUE(spoken.contains("Apps you are running, 6 GB")) << spoken.join(" | ").toStdString();
}

TEST(MachineProfileSheetView, TheSerialNumberIsShownAndNeverLogged) {
    test::ensureApp();
    Log::clearRecent();
    VitalsState vitals;
    MachineProfileSheet sheet(&vitals, MachineIdentity{"ThinkPad X1", "PF3SECRET9", "ThinkPad X1"});
    sheet.resize(380, 800);
    sheet.show();
    QApplication::processEvents();
    QStringList spoken;
    for (auto* row : sheet.findChildren<DetailSheetRow*>()) spoken << row->accessibleLabel();
    // Read as its label and value, then its detail.
    EXPECT_TRUE(spoken.contains("Serial number, PF3SECRET9, What support will ask for")) << spoken.join(" | ").toStdString();
    EXPECT_EQ(sheet.eyebrow(), "This Computer");
    for (const auto& record : Log::recent()) EXPECT_EQ(record.message.find("PF3SECRET9"), std::string::npos);
}

// An unread serial number is said on the sheet, never an empty box.
TEST(MachineProfileSheetView, AnUnreadSerialNumberIsSaidAsUnread) {
    test::ensureApp();
    VitalsState vitals;
    MachineProfileSheet sheet(&vitals, MachineIdentity{"ThinkPad X1", std::nullopt, "ThinkPad X1",
                                                       Outcome::refusedBy(Refusal::notPermitted)});
    sheet.resize(380, 800);
    sheet.show();
    QApplication::processEvents();
    QStringList spoken;
    for (auto* row : sheet.findChildren<DetailSheetRow*>()) spoken << row->accessibleLabel();
    EXPECT_TRUE(spoken.contains("Serial number, Couldn't be read, Reading it isn't permitted here."))
        << spoken.join(" | ").toStdString();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        KitEnvironment::setOverrides(&sheet, EnvironmentOverrides{.colorScheme = scheme, .reduceMotion = true});
        test::snapshot(&sheet, QStringLiteral("profile-serial-unread-") +
                                   (scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
}


// On a machine without /sys/class/dmi the identity section and the note on
// the serial number are not drawn (no empty card, no word on a row shown
// nowhere); with one, both are. Before the first vitals sample, neither is
// "What is inside".
TEST(MachineProfileSheetView, ASectionWithNoRowsIsNotDrawn) {
    test::ensureApp();
    struct Case {
        const char* name;
        bool dmi;
        bool sampled;
        QStringList headings;
    };
    const QStringList all{"What is inside", "If you need to identify it", "About the serial number"};
    const Case cases[] = {
        {"no dmi", false, true, {"What is inside"}},
        {"no dmi, not sampled", false, false, {}},
        {"dmi", true, true, all},
        {"dmi, not sampled", true, false, {"If you need to identify it", "About the serial number"}},
    };
    for (const Case& c : cases) {
        test::TempFolder machine;
        machine.mkdir("sys/class/net");
        if (c.dmi) {
            machine.write("sys/class/dmi/id/product_name", "ThinkPad X1\n");
            machine.write("sys/class/dmi/id/product_serial", "PF3ABCDE\n");
        }
        VitalsState vitals;
        if (c.sampled) {
            VitalsSnapshot now = VitalsSnapshot::empty();
            now.chip = "AMD Ryzen 7 7840U";
            now.ramGB = 16;
            vitals.setNow(now);
        }
        auto* profile = new MachineProfileSheet(&vitals, MachineIdentity::read(machine.path()));
        MetricSheetPanel panel(profile->eyebrow(), [] {}, profile);
        panel.resize(panel.sizeHint());
        panel.show();
        QApplication::processEvents();
        QStringList headings;
        for (auto* section : profile->findChildren<DetailSheetSection*>()) {
            EXPECT_TRUE(section->isVisibleTo(profile)) << c.name;
            headings << section->heading()->text();
            // A card holds a row or the note's text, never nothing.
            bool holds = false;
            for (KitText* text : section->card()->findChildren<KitText*>()) holds = holds || !text->text().isEmpty();
            EXPECT_TRUE(holds) << c.name << ": " << section->heading()->text().toStdString() << " is an empty card";
        }
        EXPECT_EQ(headings, c.headings) << c.name << ": " << headings.join(" | ").toStdString();
        // The provenance line stays in every case.
        bool provenance = false;
        for (KitText* text : profile->findChildren<KitText*>())
            provenance = provenance || text->text() == "Read from the machine itself. Nothing here leaves this computer.";
        EXPECT_TRUE(provenance) << c.name;
        test::snapshotInBothSchemes(
            &panel, QStringLiteral("profile-%1").arg(QString::fromUtf8(c.name).replace(", ", "-").replace(' ', '-')),
            EnvironmentOverrides{.reduceMotion = true});
    }
}


// A server's long chip and system names fit the profile's panel: every text
// on it lies inside the panel and none is cut.
TEST(MachineProfileSheetView, LongNamesFitThePanel) {
    test::ensureApp();
    VitalsState vitals;
    VitalsSnapshot now = VitalsSnapshot::empty();
    now.chip = "AMD EPYC 7B13 64-Core Processor";
    now.coresLogical = 16;
    now.ramGB = 62.8;
    now.diskTotalGB = 290.6;
    now.diskFreeGB = 47.4;
    now.macOS = "Debian GNU/Linux 12 (bookworm)";
    vitals.setNow(now);
    TextFit::clearMisfits();
    auto* profile = new MachineProfileSheet(&vitals, MachineIdentity{"Google Compute Engine", "GoogleCloud-8F3A2B1C9D7E6F5A4B3C",
                                                                     "Google Compute Engine"});
    MetricSheetPanel panel(profile->eyebrow(), [] {}, profile);
    panel.resize(panel.sizeHint());
    panel.show();
    QApplication::processEvents();
    QApplication::processEvents();
    test::snapshot(&panel, QStringLiteral("profile-long-names"));
    const QRect inside = panel.rect();
    for (KitText* text : panel.findChildren<KitText*>()) {
        if (!text->isVisibleTo(&panel) || text->text().isEmpty()) continue;
        const QRect at(text->mapTo(&panel, QPoint(0, 0)), text->size());
        EXPECT_TRUE(inside.contains(at)) << text->text().toStdString() << " stands outside the panel";
    }
    for (const TextMisfit& misfit : TextFit::misfits()) ADD_FAILURE() << misfit.text.toStdString() << " was cut to " << misfit.shown.toStdString();
}

}  // namespace
}  // namespace metricSheetViewTest
}  // namespace vantry
