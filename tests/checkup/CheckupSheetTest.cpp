#include "CheckupPageFixture.h"

namespace vantry {
namespace checkupSheetTest {
namespace {

using namespace checkuppagetest;

// On a real display and with motion on, the sheet a card opens slides in and
// settles painted: its texts are in the window's pixels (it once slid in
// empty and stayed so).
TEST_F(CheckupPageTest, DISABLED_ACardsSheetSettlesPaintedOnTheDisplay) {
    test::failOnPaintWarnings();
    service.setReport(fullReport());
    CheckupPage shown(context());
    KitEnvironment::setOverrides(&shown, EnvironmentOverrides{.reduceMotion = false, .services = &services});
    shown.resize(1100, 860);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    QTest::qWait(300);
    CheckupCard* card = nullptr;
    for (auto* section : shown.sections())
        for (auto* made : section->cards())
            if (made->result().id.rawValue == "drive.smart") card = made;
    ASSERT_TRUE(card);
    test::click(card->opener());
    QTest::qWait(1500);  // the slide, to its end
    ASSERT_TRUE(shown.presenter()->panel());
    QWidget* panel = shown.presenter()->panel();
    ASSERT_TRUE(panel->isVisible());
    const QImage window = shown.screen()->grabWindow(shown.winId()).toImage();
    const QRect area = QRect(panel->mapTo(&shown, QPoint(0, 0)), panel->size()).intersected(window.rect());
    ASSERT_FALSE(area.isEmpty());
    // The ground is the commonest colour; the sheet's words are what differs from it.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) ++counts[window.pixel(x, y)];
    const QColor ground(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first);
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QColor pixel = window.pixelColor(x, y);
            if (std::abs(pixel.red() - ground.red()) + std::abs(pixel.green() - ground.green()) +
                    std::abs(pixel.blue() - ground.blue()) > 150)
                ++ink;
        }
    }
    EXPECT_GT(ink, 300) << "the sheet's area is blank on the display";
}

TEST(CheckupPageOnDisplay, ACardsSheetSettlesPainted) {
    test::runOnRealDisplay("CheckupPageTest.DISABLED_ACardsSheetSettlesPaintedOnTheDisplay");
}

TEST_F(CheckupPageTest, VerbButtonsNavigateAndHoldToRestart) {
    service.setReport(fullReport());
    page();
    auto* rows = &page().triage()->rows();
    ASSERT_EQ(rows->size(), 3u);
    // "Open Explore" on the storage finding moves to the Explore page.
    QWidget* navigate = (*rows)[1]->actionButton();
    ASSERT_TRUE(navigate);
    test::click(navigate);
    EXPECT_EQ(navigated, (std::vector<DesktopSection>{DesktopSection::disk}));
    // A tune-up verb has no button of its own.
    EXPECT_FALSE((*rows)[2]->actionButton());

    // The restart is a hold: a click does nothing, a held press restarts once.
    auto* hold = qobject_cast<HoldToConfirmButton*>((*rows)[0]->actionButton());
    ASSERT_TRUE(hold);
    QTest::mouseClick(hold, Qt::LeftButton, {}, hold->rect().center());
    EXPECT_EQ(restarts, 0);
    QTest::mousePress(hold, Qt::LeftButton, {}, hold->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([this] { return restarts == 1; }, 4000));
    QTest::mouseRelease(hold, Qt::LeftButton, {}, hold->rect().center());
    settle();
    EXPECT_EQ(restarts, 1);
}

TEST_F(CheckupPageTest, TurningTheNetworkPageOnBringsBackItsVerbWithoutReopening) {
    CheckupReport report;
    report.ranAt = std::chrono::system_clock::now();
    report.results = {resultOf("network.signal", CheckCategory::network, Severity::advisory,
                               ActionVerb::navigate("See traffic", CheckupDestination::network))};
    service.setReport(report);
    page();
    ASSERT_EQ(page().sections().size(), 1u);
    EXPECT_FALSE(page().sections()[0]->cards()[0]->actionButton());
    settings.setFeatures({FeatureFlag::network});
    settle();
    ASSERT_EQ(page().sections().size(), 1u);
    ASSERT_TRUE(page().sections()[0]->cards()[0]->actionButton());
    test::click(page().sections()[0]->cards()[0]->actionButton());
    EXPECT_EQ(navigated, (std::vector<DesktopSection>{DesktopSection::network}));
}

TEST_F(CheckupPageTest, TheSheetOffersWhatTheVerbCanDoFromHere) {
    const CheckupReport report = fullReport();
    auto find = [&](const char* id) {
        for (const auto& result : report.results)
            if (result.id.rawValue == id) return result;
        return CheckResult{};
    };
    auto toNetwork = resultOf("network.signal", CheckCategory::network, Severity::warning,
                              ActionVerb::navigate("See traffic", CheckupDestination::network));
    auto pane = resultOf("security.firewall", CheckCategory::security, Severity::advisory,
                         ActionVerb::settings(SettingsPane::network, "Open settings"));
    struct Case {
        CheckResult result;
        bool action;
        bool holds;
        const char* sentence;
    };
    const std::vector<Case> cases{
        {find("battery.cycles"), false, false, "Nothing to do — this one is fine."},
        {find("network.dns"), false, false,
         "Nothing Vantry can do from here. It is reported so you know, not so you act on it in this app."},
        {toNetwork, false, false,
         "Nothing Vantry can do from here. It is reported so you know, not so you act on it in this app."},
        {pane, false, false,
         "Nothing Vantry can do from here. It is reported so you know, not so you act on it in this app."},
        {find("stability.uptime"), true, true, nullptr},
        {find("storage.free"), true, false, nullptr},
    };
    const CheckupActions actions(context().actions);
    for (const Case& c : cases) {
        CheckupSheet sheet(c.result, actions);
        EXPECT_EQ(sheet.action() != nullptr, c.action) << c.result.id.rawValue;
        if (sheet.action()) {
            EXPECT_EQ(sheet.action()->holdButton() != nullptr, c.holds) << c.result.id.rawValue;
        }
        if (c.sentence) {
            ASSERT_TRUE(sheet.remedyText());
            EXPECT_EQ(sheet.remedyText()->text(), QString::fromUtf8(c.sentence));
        }
        EXPECT_EQ(sheet.provenance()->text()->text(),
                  QString::fromStdString(c.result.reading.titleKey + " · measured · read-only"));
    }
    // The Network page switched on brings its verb back.
    settings.setFeatures({FeatureFlag::network});
    CheckupSheet networkOn(toNetwork, actions);
    EXPECT_TRUE(networkOn.action());
    // Without a restart of the app's own, a restart is never offered.
    CheckupActionsContext noRestart = context().actions;
    noRestart.restart = nullptr;
    CheckupSheet withoutRestart(find("stability.uptime"), CheckupActions(noRestart));
    EXPECT_FALSE(withoutRestart.action());
}

TEST_F(CheckupPageTest, TheSheetNamesWhatTheFindingIsAbout) {
    const CheckupActions actions(context().actions);
    auto units = resultOf("startup.orphaned", CheckCategory::startup, Severity::warning,
                          ActionVerb::reveal("Show me what it is"));
    units.reading.subjects = {"backup.service", "/home/u/.config/autostart/gone.desktop"};
    CheckupSheet named(units, actions);
    ASSERT_TRUE(named.subjectsSection());
    for (const auto& subject : units.reading.subjects)
        EXPECT_TRUE(test::findText(named.subjectsSection(), QString::fromStdString(subject))) << subject;
    // A reveal verb is no action here; the names are what there is to see.
    EXPECT_FALSE(named.action());
    CheckupSheet unnamed(resultOf("storage.free", CheckCategory::storage, Severity::warning), actions);
    EXPECT_FALSE(unnamed.subjectsSection());
}

TEST_F(CheckupPageTest, ExportWritesTheReportWhereChosenAndSaysWhenItCannot) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const CheckupReport report = fullReport();
    service.setReport(report);
    page();

    exportPath = std::nullopt;
    test::click(toolbarButton("exportReport"));
    ASSERT_EQ(suggestedNames.size(), 1);
    EXPECT_TRUE(suggestedNames[0].startsWith(QStringLiteral("Vantry Checkup — studio ")));
    EXPECT_TRUE(suggestedNames[0].endsWith(QStringLiteral(".txt")));
    EXPECT_FALSE(suggestedNames[0].mid(15).contains(QLatin1Char('/')));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    exportPath = folder.filePath(QStringLiteral("report.txt"));
    test::click(toolbarButton("exportReport"));
    const auto written = readWholeFile(exportPath->toStdString());
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, CheckupReportText::exportText(report, "studio", CheckupPageWording::exportStamp(report.ranAt)));
    EXPECT_TRUE(errors.empty());

    // A folder that cannot take the file: one error naming it, nothing left behind.
    const QString gone = folder.filePath(QStringLiteral("gone"));
    exportPath = gone + QStringLiteral("/report.txt");
    test::click(toolbarButton("exportReport"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(gone.toStdString()), std::string::npos) << errors[0];
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("report.txt")});
}

TEST(CheckupHeaderTest, TilesTakeTheirWidthsAndTheReadOnlyLinesGoWhenNarrow) {
    test::ensureApp();
    CheckupReport report;
    report.ranAt = std::chrono::system_clock::now();
    report.duration = 12;
    for (const auto& [freeable, widths] :
         std::vector<std::pair<std::optional<std::string>, std::vector<int>>>{{std::nullopt, {170, 170, 190}},
                                                                              {"12 GB", {170, 170, 190, 190}}}) {
        CheckupHeader header(report, 0, freeable);
        header.resize(1100, 300);
        header.show();
        settle();
        std::vector<int> shown;
        for (auto* tile : header.tiles()) shown.push_back(tile->width());
        EXPECT_EQ(shown, widths);
        EXPECT_TRUE(header.readOnlyColumn()->isVisible());
        EXPECT_TRUE(test::findText(&header, QStringLiteral("Read-only scan · 12 seconds")));
        header.resize(700, 300);
        settle();
        EXPECT_FALSE(header.readOnlyColumn()->isVisible());
        EXPECT_EQ(header.tiles().size(), widths.size());
    }
    // The sentence follows the clock; each block reads as one element.
    CheckupHeader header(report, 2, std::nullopt, report.ranAt);
    EXPECT_TRUE(header.sentence()->text().contains(QStringLiteral("Checked just now")));
    header.refreshWhen(report.ranAt + std::chrono::minutes(5));
    EXPECT_TRUE(header.sentence()->text().contains(QStringLiteral("Checked 5 minutes ago")))
        << header.sentence()->text().toStdString();
    EXPECT_EQ(header.titleBlock()->accessibleLabel(),
              QStringLiteral("Everything checks out. Nothing needs you. Checked 5 minutes ago · nothing has changed yet."));
    EXPECT_FALSE(header.titleBlock()->exposesChildren());
    EXPECT_EQ(header.tiles()[2]->accessibleLabel(), QStringLiteral("can be fixed here"));
    EXPECT_EQ(header.tiles()[2]->accessibleValue(), QStringLiteral("2"));
    EXPECT_FALSE(header.tiles()[2]->exposesChildren());
    EXPECT_EQ(header.readOnlyColumn()->accessibleLabel(),
              QStringLiteral("Read-only scan · 12 seconds, Nothing was changed on this computer"));
}

TEST(CheckupArtworkTest, ChecksWithoutTheirOwnPictureTakeTheirCategorys) {
    test::ensureApp();
    for (const char* id : {"network.signal", "storage.free", "storage.purgeable", "battery.cycles"})
        EXPECT_FALSE(CheckupArtwork::checkSource(id)) << id;
    ASSERT_TRUE(CheckupArtwork::checkSource("security.firewall"));
    EXPECT_EQ(*CheckupArtwork::checkSource("security.firewall"),
              SystemArtwork::Source::symbol("firewall", TileTint::orange));
    // None of the other system's pictures exist here, so every card still
    // draws something: its category's theme icon, else the folder.
    const auto result = resultOf("security.filevault", CheckCategory::security, Severity::critical);
    EXPECT_FALSE(CheckupArtwork::image(result, 36).isNull());
}

}  // namespace
}  // namespace checkupSheetTest
}  // namespace vantry
