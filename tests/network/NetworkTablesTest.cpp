#include "NetworkViewsFixture.h"

#include "network/views/GraphGrid.h"
#include "network/views/LiveDot.h"
#include "ui/DesignTokens.h"
#include "ui/KitTesting.h"
#include "ui/views/KitColor.h"

namespace vantry {
namespace networkTablesTest {
namespace {

using namespace networkviewstest;

// MARK: - Connections table and bars

TEST(NetworkProtectTableTest, RowsShowRatesHostsAndBarsAgainstTheBusiestApp) {
    Traffic traffic;
    NetworkProtectTable table(traffic.model.network(), 92, 58, 70);
    const auto rows = table.rowTexts();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(table.countText(), "(3)");
    EXPECT_EQ(rows[0].hosts, "mx.example  +1");
    EXPECT_EQ(rows[0].status, "Monitored");
    EXPECT_EQ(rows[0].down, "2K");
    EXPECT_EQ(rows[0].up, "500");
    EXPECT_DOUBLE_EQ(rows[0].barFill, 1);
    EXPECT_DOUBLE_EQ(rows[1].barFill, 0.4);
    EXPECT_EQ(rows[2].hosts, "—");

    traffic.model.network().setUsage({});
    EXPECT_TRUE(table.showsEmptyMessage());
    EXPECT_EQ(table.countText(), "(0)");
    EXPECT_TRUE(table.rowTexts().empty());

    auto idle = app("a", "a", {}, 0, 0);
    traffic.model.network().setUsage({idle});
    EXPECT_DOUBLE_EQ(table.rowTexts()[0].barFill, 0) << "every rate 0: the scale is 1 and only the track shows";
}

TEST(NetworkProtectTableTest, HostsAreNamedOnceInFirstSeenOrder) {
    NetworkTabState state;
    state.setSockets({connection(1, "[2001:db8::1]:443"), connection(1, "[2001:db8::1]:8443"),
                      connection(1, "198.51.100.4:80"), connection(2, "192.0.2.1:1"), listener(1, 3000)});
    state.setDnsNames({{"198.51.100.4", "www.example"}});
    const auto hosts = NetworkProtectTable::hosts(app("x", "x", {1}, 0, 0), state);
    EXPECT_EQ(hosts, (std::vector<std::string>{"2001:db8::1", "www.example"}));
    EXPECT_TRUE(NetworkProtectTable::hosts(app("y", "y", {}, 0, 0), state).empty());
    EXPECT_EQ(NetworkProtectTable::hostsText({"a", "b", "c"}), "a  +2");
}

TEST(DownUpBarTest, FillsItsShareOfTheScaleInTheRatioOfItsParts) {
    test::ensureApp();
    struct Case {
        double down, up, scale, filled, downPart;
    };
    for (const Case& c : {Case{3, 1, 8, 50, 37.5}, Case{30, 10, 8, 100, 75}, Case{0, 0, 1, 0, 0}, Case{5, 5, 0, 0, 0}}) {
        DownUpBar bar(c.down, c.up, c.scale, "x", "y");
        EXPECT_DOUBLE_EQ(bar.filledWidth(100), c.filled);
        EXPECT_DOUBLE_EQ(bar.downWidth(100), c.downPart);
        EXPECT_DOUBLE_EQ(bar.upWidth(100), c.filled - c.downPart);
    }
    EXPECT_EQ(DownUpBar(1, 2, 3, "Mail", "Down 1, up 2").accessibleValue(), "Down 1, up 2");
}

// MARK: - Usage view

TEST(NetworkUsageViewTest, ListsTheEightLargestAndSumsEveryApp) {
    Traffic traffic;
    test::TempFolder folder;
    auto history = std::make_shared<NetworkHistoryStore>(folder / "network-history.json");
    const Date at = std::chrono::system_clock::now();
    std::vector<AppBandwidth> twelve;
    for (int i = 1; i <= 12; ++i) {
        twelve.push_back(app("/bin/app" + std::to_string(i), "app" + std::to_string(i), {i}, i * 100, 0));
        twelve.back().totalDownBytes = static_cast<std::uint64_t>(i) * 100;
    }
    twelve[2].localDownBytes = 300;  // app3's traffic stayed on this computer
    history->recordApps({}, at - 1s);
    history->recordApps(twelve, at);
    NetworkUsageView view(traffic.model.network());
    EXPECT_TRUE(view.shown().emptyMessage) << "no history yet";
    EXPECT_EQ(view.shown().total, "0 bytes");
    EXPECT_FALSE(view.gauge()->splitDegrees());
    traffic.model.network().setHistory(history);
    const auto& shown = view.shown();
    ASSERT_EQ(shown.appNames.size(), 8u);
    EXPECT_EQ(shown.appNames.front(), "app12");
    EXPECT_EQ(shown.appTotals.front(), "1 kB");  // whole kilobytes, as every size
    EXPECT_DOUBLE_EQ(shown.barFills.back(), 500.0 / 1200);
    EXPECT_EQ(shown.down, "8 kB") << "all twelve apps count";
    EXPECT_EQ(shown.local, "300 bytes") << "named \"This computer\"";
    EXPECT_EQ(shown.network, "8 kB") << "the rest crossed the network";
    EXPECT_TRUE(test::findText(&view, QStringLiteral("This computer")));
    EXPECT_EQ(shown.placeholders, 3);
    EXPECT_EQ(view.gauge()->splitDegrees(), 360.0) << "download only: the green arc spans the half ring";

    std::vector<QString> ranges;
    for (QAction* action : view.rangeMenu()->menu()->actions()) ranges.push_back(action->text());
    EXPECT_EQ(ranges, (std::vector<QString>{"1 hour", "24 hours", "Week", "Month"}));
    EXPECT_EQ(view.rangeMenu()->shownLabel(), "24 hours");
    view.rangeMenu()->menu()->actions()[2]->trigger();
    EXPECT_EQ(view.range(), NetRange::week);
    EXPECT_EQ(TotalGauge(1, 1).splitDegrees(), 270.0);
}

// MARK: - Page

TEST(DesktopNetworkViewTest, TheSummaryFollowsTheSocketsAndUsage) {
    Traffic traffic;
    DesktopNetworkView page(traffic.model.network(), traffic.model.process(), traffic.model.vitals());
    EXPECT_EQ(page.section(), NetworkSection::traffic);
    EXPECT_TRUE(qobject_cast<TrafficMonitorView*>(page.sectionContent()));
    EXPECT_EQ(page.subtitle(), "3 active apps · 1 listening · 3 connections · live");
    EXPECT_EQ(PageChrome::of(&page)->modifier().subtitle, page.subtitle());
    QWidget* subtabs = PageChrome::of(&page)->modifier().subtabs;
    traffic.model.network().setSockets({});
    EXPECT_EQ(PageChrome::of(&page)->modifier().subtitle, "3 active apps · 0 listening · live");
    EXPECT_EQ(PageChrome::of(&page)->modifier().subtabs, subtabs) << "the toolbar stays while the summary changes";
    traffic.model.network().setUsage({});
    EXPECT_EQ(PageChrome::of(&page)->modifier().subtitle, "0 active apps · 0 listening · live");
}

TEST(DesktopNetworkViewTest, TheSwitchPicksTheSectionAndRescanReachesTheService) {
    Traffic traffic;
    DesktopNetworkView page(traffic.model.network(), traffic.model.process(), traffic.model.vitals());
    auto* sections = page.sectionSwitch();
    ASSERT_TRUE(sections);
    EXPECT_EQ(sections->labels(), (QStringList{"Traffic Monitor", "Connections", "Bandwidth"}));
    QTest::mouseClick(sections, Qt::LeftButton, {}, sections->segmentRect(1).center().toPoint());
    EXPECT_EQ(page.section(), NetworkSection::connections);
    EXPECT_TRUE(page.sectionContent()->findChild<NetworkProtectTable*>());
    QTest::mouseClick(sections, Qt::LeftButton, {}, sections->segmentRect(2).center().toPoint());
    EXPECT_TRUE(page.sectionContent()->findChild<NetworkUsageView*>());

    // No services: nothing happens.
    page.rescanButton()->click();
    EXPECT_TRUE(traffic.services.calls.empty());
    KitEnvironment::setOverrides(&page, {.services = &traffic.services.services});
    page.rescanButton()->click();
    EXPECT_EQ(traffic.services.calls, (std::vector<std::string>{"network.refreshSockets", "network.refreshUsage"}));
    traffic.model.network().setScanning(true);
    EXPECT_TRUE(page.rescanButton()->isScanning());
    traffic.model.network().setScanning(false);
    EXPECT_FALSE(page.rescanButton()->isScanning());
    EXPECT_EQ(networkSectionFromRaw("Bandwidth"), NetworkSection::bandwidth);
    EXPECT_FALSE(networkSectionFromRaw("Other"));
}

// Counts the events of one type a widget is sent: the pictures it draws, or
// the times the rescan button turns busy or back (each flips its enabled
// state and repaints the toolbar).
struct EventCount : QObject {
    explicit EventCount(QEvent::Type counted) : type(counted) {}
    QEvent::Type type;
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type) ++count;
        return false;
    }
};

// The 5 s refresh nobody asked for usually ends in milliseconds: the button
// stays as it is unless the refresh outlasts the grace; a rescan the person
// asked for shows the busy form at once, also when it joins a refresh
// already under way.
TEST(DesktopNetworkViewTest, OnlyALongOrAskedRefreshTurnsTheRescanButtonBusy) {
    constexpr int grace = DesktopNetworkView::kQuietRefreshGraceMs;
    struct Case {
        const char* name;
        bool asked;            // the person pressed rescan as the refresh began
        int runsMs;            // how long the refresh runs
        bool busyAtOnce;       // busy form as soon as the refresh starts
        bool busyBeforeEnd;    // busy form just before it ends
        int flips;             // enabled changes over the whole refresh
    };
    const Case cases[] = {
        {"a quiet refresh ending within the grace", false, 20, false, false, 0},
        {"a quiet refresh outlasting the grace", false, grace + 200, false, true, 2},
        {"a refresh the person asked for", true, 20, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Traffic traffic;
        DesktopNetworkView page(traffic.model.network(), traffic.model.process(), traffic.model.vitals());
        KitEnvironment::setOverrides(&page, {.services = &traffic.services.services});
        RescanButton* button = page.rescanButton();
        ASSERT_TRUE(button);
        EventCount flips(QEvent::EnabledChange);
        button->installEventFilter(&flips);
        if (c.asked) button->click();
        traffic.model.network().setScanning(true);
        EXPECT_EQ(button->isScanning(), c.busyAtOnce);
        QTest::qWait(c.runsMs);
        EXPECT_EQ(button->isScanning(), c.busyBeforeEnd);
        traffic.model.network().setScanning(false);
        EXPECT_FALSE(button->isScanning());
        QTest::qWait(grace + 100);  // a stopped grace never fires late
        EXPECT_FALSE(button->isScanning());
        EXPECT_EQ(flips.count, c.flips);
    }
}

TEST(DesktopNetworkViewTest, ARescanDuringAQuietRefreshShowsTheBusyFormAtOnce) {
    Traffic traffic;
    DesktopNetworkView page(traffic.model.network(), traffic.model.process(), traffic.model.vitals());
    KitEnvironment::setOverrides(&page, {.services = &traffic.services.services});
    traffic.model.network().setScanning(true);
    EXPECT_FALSE(page.rescanButton()->isScanning());
    page.rescanButton()->click();
    EXPECT_TRUE(page.rescanButton()->isScanning());
    traffic.model.network().setScanning(false);
    EXPECT_FALSE(page.rescanButton()->isScanning());
    // The next quiet refresh waits out its grace again.
    traffic.model.network().setScanning(true);
    EXPECT_FALSE(page.rescanButton()->isScanning());
}

// The dot keeps its green between beats and takes the new scheme's when the
// scheme turns, whether the app's or its own subtree's.
TEST(LiveDotTest, TheDotsGreenFollowsTheScheme) {
    test::ensureApp();
    test::ScopedAppOverrides still({.colorScheme = ColorScheme::light, .reduceMotion = true});
    QWidget holder;
    auto* dot = new LiveDot(&holder);
    holder.resize(20, 20);
    const auto centre = [dot] { return dot->grab().toImage().pixelColor(3, 3); };
    const auto green = [dot](ColorScheme scheme) {
        ViewEnvironment environment = KitEnvironment::of(dot);
        environment.colorScheme = scheme;
        return toQColor(environment.color(tokens::greenAccent));
    };
    EXPECT_EQ(centre(), green(ColorScheme::light));
    {
        test::ScopedAppOverrides dark({.colorScheme = ColorScheme::dark, .reduceMotion = true});
        EXPECT_EQ(centre(), green(ColorScheme::dark)) << "the app turned dark";
    }
    EXPECT_EQ(centre(), green(ColorScheme::light)) << "the app turned back";
    KitEnvironment::setOverrides(&holder, {.colorScheme = ColorScheme::dark});
    EXPECT_EQ(centre(), green(ColorScheme::dark)) << "its subtree turned dark";
}

// MARK: - Stacked chart

TEST(TrafficStackedAreasTest, SamplesEachNewUsageListAndStopsDrawingOnceSettled) {
    Traffic traffic;
    traffic.model.network().pushUsageHistory(traffic.usage, 60);
    traffic.model.network().pushUsageHistory(traffic.usage, 60);
    QWidget window;
    window.resize(400, 200);
    auto* chart = new TrafficStackedAreas(traffic.model.network(), {"/Applications/Mail.app", "/usr/bin/fetch"}, 300, &window);
    double clock = 1000;
    chart->setClock([&] { return clock; });
    chart->resize(400, 116);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(chart->series().samples().size(), 2u) << "seeded from the rate histories";
    EXPECT_FALSE(chart->isAnimating());

    clock = 1002;
    auto busier = traffic.usage;
    busier[0].downBps = 9000;
    traffic.model.network().setUsage(busier);
    EXPECT_EQ(chart->series().samples().size(), 3u);
    EXPECT_TRUE(chart->isAnimating());
    EXPECT_EQ(chart->currentBands().size(), 2u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chart->isAnimating(); }, 3000)) << "settles a second after the sample";

    // Under Reduce Motion a sample draws a still picture.
    KitEnvironment::setOverrides(&window, {.reduceMotion = true});
    busier[0].downBps = 100;
    traffic.model.network().setUsage(busier);
    EXPECT_FALSE(chart->isAnimating());
    // Hidden: samples still come in, nothing animates.
    KitEnvironment::setOverrides(&window, {});
    window.hide();
    busier[0].downBps = 200;
    traffic.model.network().setUsage(busier);
    EXPECT_FALSE(chart->isAnimating());
    EXPECT_EQ(chart->series().samples().size(), 5u);
}

// A frame that would move the right edge by less than half a pixel draws
// nothing, and the frame timer wakes only for the frames that show a step:
// with the clock held still the sample draws once when it comes and once
// when the chart settles, whatever the timer does between; over a running
// clock each wake paints, where a
// timer at 30 Hz would wake some 30 times for the few steps a 2 s sample
// glides.
TEST(TrafficStackedAreasTest, AFrameIsWokenAndDrawnOnlyForAVisibleStep) {
    struct Case {
        const char* name;
        double window;  // seconds across the 400-pixel chart
        bool clockRuns;
        int fewestPaints;
        int mostPaints;
    };
    const Case cases[] = {
        {"the clock held still", 300, false, 2, 2},
        {"5 minutes: a sample glides under 3 pixels", 300, true, 2, 8},
        {"10 s: a sample glides 80 pixels", 10, true, 4, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Traffic traffic;
        traffic.model.network().pushUsageHistory(traffic.usage, 60);
        traffic.model.network().pushUsageHistory(traffic.usage, 60);
        QWidget window;
        window.resize(400, 200);
        auto* chart = new TrafficStackedAreas(traffic.model.network(), {"/Applications/Mail.app"}, c.window, &window);
        // Still until the sample 2 s on, then running where the case says so.
        double clock = 1000;
        QElapsedTimer running;
        chart->setClock(
            [&] { return c.clockRuns && running.isValid() ? clock + running.nsecsElapsed() / 1e9 : clock; });
        chart->resize(400, 116);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        ASSERT_EQ(chart->series().head(clock), 1000) << "seeded, resting on the newest history sample";
        EventCount paints(QEvent::Paint);
        chart->installEventFilter(&paints);
        const int woken = chart->framesWoken();
        clock = 1002;
        running.start();
        auto busier = traffic.usage;
        busier[0].downBps = 9000;
        traffic.model.network().setUsage(busier);
        ASSERT_TRUE(chart->isAnimating());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !chart->isAnimating(); }, 3000));
        QApplication::processEvents();
        EXPECT_GE(paints.count, c.fewestPaints) << "the glide was drawn";
        EXPECT_LE(paints.count, c.mostPaints);
        // A clock held still never reaches the next step: what the timer does then is not drawn.
        if (c.clockRuns) {
            EXPECT_LE(chart->framesWoken() - woken, paints.count) << "no wake without a step to draw";
        }
    }
}

// A gliding chart paints its bands on an underlay it takes once: the widgets
// under it (the window, a well, the grid below it) paint only when it is
// taken, not at each frame; it is taken again for a new size or scheme only;
// and what shows on it is what Qt paints without it.
TEST(TrafficStackedAreasTest, FramesPaintOnAnUnderlayTakenOncePerSizeAndScheme) {
    Traffic traffic;
    traffic.model.network().pushUsageHistory(traffic.usage, 60);
    traffic.model.network().pushUsageHistory(traffic.usage, 60);
    QWidget window;
    window.setAutoFillBackground(true);
    window.resize(440, 200);
    auto* well = new QWidget(&window);
    well->setAutoFillBackground(true);
    well->setPalette(QPalette(QColor(0x40, 0x80, 0xc0)));
    well->setGeometry(10, 10, 420, 180);
    auto* grid = new GraphGrid(well);
    grid->setGeometry(10, 20, 400, 116);
    auto* chart = new TrafficStackedAreas(traffic.model.network(), {"/Applications/Mail.app"}, 10, well);
    chart->setGeometry(10, 20, 400, 116);
    double clock = 1000;
    QElapsedTimer running;
    chart->setClock([&] { return running.isValid() ? clock + running.elapsed() / 1000.0 : clock; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    EXPECT_FALSE(chart->keepsUnderlay()) << "a still chart paints as any widget";

    EventCount wellPaints(QEvent::Paint);
    EventCount gridPaints(QEvent::Paint);
    EventCount chartPaints(QEvent::Paint);
    well->installEventFilter(&wellPaints);
    grid->installEventFilter(&gridPaints);
    chart->installEventFilter(&chartPaints);
    auto usage = traffic.usage;
    const auto sample = [&](double down) {
        clock += 2;
        usage[0].downBps = down;
        traffic.model.network().setUsage(usage);
    };
    sample(9000);
    running.start();
    ASSERT_TRUE(chart->isAnimating());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chart->isAnimating(); }, 3000));
    QApplication::processEvents();
    EXPECT_GE(chartPaints.count, 4) << "the glide was drawn";
    EXPECT_EQ(chart->underlaysTaken(), 1);
    EXPECT_EQ(wellPaints.count, 1) << "painted once, for the underlay";
    EXPECT_EQ(gridPaints.count, 1);

    // What the kept underlay shows equals what Qt paints under the chart.
    running.invalidate();
    const QImage onUnderlay = window.grab().toImage();
    chart->hide();
    chart->show();
    QApplication::processEvents();
    ASSERT_FALSE(chart->keepsUnderlay());
    EXPECT_EQ(window.grab().toImage(), onUnderlay);

    struct Case {
        const char* what;
        std::function<void()> change;
        int taken;  // underlays taken by the sample after it
    };
    const Case cases[] = {
        {"nothing changed", [] {}, 1},
        {"the same sample again", [] {}, 0},
        {"a new size", [&] { chart->resize(360, 116); }, 1},
        {"the dark scheme", [&] { KitEnvironment::setOverrides(&window, {.colorScheme = ColorScheme::dark}); }, 1},
        {"the well moved in the window", [&] {
             well->move(14, 12);
             QApplication::processEvents();
         }, 1},
        {"nothing changed since", [] {}, 0},
    };
    double down = 100;
    for (const Case& c : cases) {
        const int before = chart->underlaysTaken();
        c.change();
        sample(down += 100);
        EXPECT_EQ(chart->underlaysTaken() - before, c.taken) << c.what;
        EXPECT_TRUE(chart->keepsUnderlay()) << c.what;
    }
}

TEST(TrafficColorTest, ThePaletteByIndex) {
    EXPECT_EQ(trafficColor(""), tokens::accentText);
    EXPECT_EQ(trafficColor("a"), tokens::amberText2);
}

}  // namespace
}  // namespace networkTablesTest
}  // namespace vantry
