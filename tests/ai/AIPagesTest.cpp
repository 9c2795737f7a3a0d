#include "AIPagesFixture.h"

namespace vantry {
namespace aiPagesTest {
namespace {

using namespace aipagestest;

// MARK: - Usage header

TEST_F(AIPagesTest, TheHeaderShowsDashesUntilReportsArriveAndThenTheirFigures) {
    AIUsageHeader header(state, process);
    host(header);
    EXPECT_EQ(header.amount()->text(), "—");
    EXPECT_FALSE(header.trend());
    EXPECT_FALSE(header.cacheGauge());
    EXPECT_TRUE(header.stats().empty());
    EXPECT_FALSE(header.modelMeter());
    ASSERT_EQ(header.footprintValues().size(), 3u);
    EXPECT_EQ(header.footprintValues()[0]->text(), "—");
    EXPECT_EQ(header.footprintValues()[2]->text(), "0");

    AgentUsageReport usage;
    usage.todayUSD = 1;
    usage.weekUSD = 7;
    usage.todayTokens = 1'260'000;
    usage.todayCacheRead = 499;
    usage.todayInput = 501;
    usage.lastHourUSD = 0.25;
    usage.block5hUSD = 12.5;
    usage.byModel = {{"sonnet", 0.4}, {"opus", 0.6}};
    state.setAgentUsage(usage);
    state.setResidue(AIResidueReport{{item("npx", AIResidueKind::caches, AIResidueAction::reclaim, 1.2),
                                      item("hf", AIResidueKind::models, AIResidueAction::manage, 40)},
                                     Date{}});
    TrackedProcess agent;
    agent.pid = 10;
    agent.agent.isAgent = true;
    TrackedProcess other;
    other.pid = 11;
    process.setSnapshot(ProcessSnapshot(Date{}, {agent, other}));
    QCoreApplication::processEvents();

    EXPECT_EQ(header.amount()->text(), QString::fromStdString(AIUsageFigures::formatMoney(1.0, currentLocale())));
    ASSERT_TRUE(header.trend());
    EXPECT_DOUBLE_EQ(header.trend()->delta().change, 0);
    ASSERT_TRUE(header.cacheGauge());
    EXPECT_EQ(header.cacheGauge()->text(), "49%");
    ASSERT_EQ(header.stats().size(), 3u);
    EXPECT_EQ(header.stats()[0]->value(), QString::fromStdString(AIUsageFigures::formatTokens(1'260'000, currentLocale())));
    ASSERT_TRUE(header.modelMeter());
    ASSERT_EQ(header.modelMeter()->segments().size(), 2u);
    EXPECT_DOUBLE_EQ(header.modelMeter()->segments()[0].value, 0.6);
    EXPECT_EQ(header.footprintValues()[0]->text(), QString::fromStdString(formatSizeGB(41.2)));
    EXPECT_EQ(header.footprintValues()[1]->text(), QString::fromStdString(formatSizeGB(1.2)));
    EXPECT_EQ(header.footprintValues()[2]->text(), "1");
}

// MARK: - Footprint

TEST_F(AIPagesTest, TheFootprintIsLoadingWithoutAReportAndEmptyWithAnEmptyOne) {
    AIResidueView view(state, {});
    host(view);
    EXPECT_EQ(view.shown(), AIResidueView::Shown::loading);
    EXPECT_EQ(ai.count("residue"), 1);
    state.setResidue(AIResidueReport{{}, Date{}});
    EXPECT_EQ(view.shown(), AIResidueView::Shown::empty);
    EXPECT_TRUE(findText(&view, "No AI residue found"));
    state.setScanning(true);
    EXPECT_EQ(view.shown(), AIResidueView::Shown::loading);
}

TEST_F(AIPagesTest, SectionsGoLargestFirstAndOfferWhatTheirLeadActionAllows) {
    AIResidueView view(state, {});
    host(view);
    state.setResidue(AIResidueReport{{item("npx", AIResidueKind::caches, AIResidueAction::reclaim, 1.2),
                                      item("uv", AIResidueKind::caches, AIResidueAction::reclaim, 0.8),
                                      item("Claude", AIResidueKind::transcripts, AIResidueAction::archive, 0.3),
                                      item("hf", AIResidueKind::models, AIResidueAction::manage, 40),
                                      item("keys", AIResidueKind::config, AIResidueAction::review, 0.001)},
                                     Date{}});
    state.setScanning(true);  // a rescan does not hide the list
    ASSERT_EQ(view.shown(), AIResidueView::Shown::report);
    EXPECT_EQ(view.sectionTitles(), (QStringList{"Model weights", "Caches", "Transcripts", "Config & keys"}));
    ASSERT_TRUE(view.reclaimButton());
    EXPECT_EQ(view.reclaimButton()->text(), "Reclaim " + QString::fromStdString(formatSizeGB(2.0)));
    EXPECT_TRUE(view.browseButton());
    EXPECT_TRUE(view.archiveButton(AIResidueKind::transcripts));
    EXPECT_FALSE(view.archiveButton(AIResidueKind::caches));

    state.setResidue(AIResidueReport{{item("keys", AIResidueKind::config, AIResidueAction::review, 1)}, Date{}});
    EXPECT_FALSE(view.reclaimButton());
}

TEST_F(AIPagesTest, ReclaimHandsTheServiceTheItemsShownWhenAskedAndCancelTouchesNothing) {
    AIResidueView view(state, {});
    host(view);
    state.setResidue(AIResidueReport{{item("npx", AIResidueKind::caches, AIResidueAction::reclaim, 1.2),
                                      item("Claude", AIResidueKind::transcripts, AIResidueAction::archive, 0.3)},
                                     Date{}});
    test::click(view.reclaimButton());
    ASSERT_TRUE(view.pending());
    EXPECT_EQ(view.pending()->id(), "reclaim");
    ASSERT_TRUE(view.dialog());
    EXPECT_EQ(view.dialog()->titleLabel()->text(), "Reclaim " + QString::fromStdString(formatSizeGB(1.2)) + " of AI cache?");
    EXPECT_FALSE(view.dialog()->messageLabel()->text().contains("macOS"));
    view.dialog()->cancel();
    EXPECT_FALSE(view.pending());
    EXPECT_EQ(ai.count("reclaim"), 0);

    test::click(view.reclaimButton());
    // A rescan landing before the yes does not change what goes.
    state.setResidue(AIResidueReport{{item("other", AIResidueKind::caches, AIResidueAction::reclaim, 5)}, Date{}});
    ASSERT_TRUE(view.dialog());
    view.dialog()->confirm();
    EXPECT_EQ(ai.count("reclaim"), 1);
    ASSERT_EQ(ai.lastItems.size(), 1u);
    EXPECT_EQ(ai.lastItems[0].tool, "npx");
    EXPECT_FALSE(view.pending());
}

TEST_F(AIPagesTest, ArchiveAsksWithTheSectionTotalAndBrowseOpensTheSheet) {
    int browsed = 0;
    AIResidueView view(state, [&] { ++browsed; });
    host(view);
    state.setResidue(AIResidueReport{{item("Claude", AIResidueKind::transcripts, AIResidueAction::archive, 3)}, Date{}});
    test::click(view.archiveButton(AIResidueKind::transcripts));
    ASSERT_TRUE(view.dialog());
    EXPECT_EQ(view.dialog()->titleLabel()->text(),
              "Archive " + QString::fromStdString(formatSizeGB(3)) + " of old transcripts?");
    view.dialog()->confirm();
    EXPECT_EQ(ai.count("archive"), 1);
    test::click(view.browseButton());
    EXPECT_EQ(browsed, 1);
}

TEST_F(AIPagesTest, WithoutServicesAConfirmationOnlyCloses) {
    AIResidueView view(state, {});
    host(view, false);
    state.setResidue(AIResidueReport{{item("npx", AIResidueKind::caches, AIResidueAction::reclaim, 1)}, Date{}});
    test::click(view.reclaimButton());
    ASSERT_TRUE(view.dialog());
    view.dialog()->confirm();
    EXPECT_FALSE(view.pending());
    EXPECT_TRUE(ai.calls.empty());
}

// MARK: - Section

TEST_F(AIPagesTest, TheSectionOpensOnLiveAndSwitchesLenses) {
    AIPageContext context;
    context.fleet.ai = &state;
    context.fleet.process = &process;
    context.fleet.adopted = [](const TrackedProcess&, const std::vector<TrackedProcess>&) { return false; };
    auto page = std::make_unique<AISectionView>(context);
    host(*page);
    EXPECT_EQ(page->lens(), AISectionView::Lens::live);
    EXPECT_TRUE(qobject_cast<DesktopFleetView*>(page->panel()));
    EXPECT_EQ(ai.count("residue"), 1);
    EXPECT_EQ(ai.count("usage"), 1);
    EXPECT_EQ(ai.count("installed"), 1);
    test::click(page->lensButton(AISectionView::Lens::footprint));
    QTRY_COMPARE(page->lens(), AISectionView::Lens::footprint);
    EXPECT_TRUE(qobject_cast<AIResidueView*>(page->panel()));
    test::click(page->lensButton(AISectionView::Lens::live));
    QTRY_COMPARE(page->lens(), AISectionView::Lens::live);
    EXPECT_TRUE(qobject_cast<DesktopFleetView*>(page->panel()));

    // Made again, it starts on Live and asks again.
    const long before = ai.count("residue");
    page = std::make_unique<AISectionView>(context);
    host(*page);
    EXPECT_EQ(page->lens(), AISectionView::Lens::live);
    EXPECT_EQ(ai.count("residue"), before + 1);
}

TEST_F(AIPagesTest, TheSectionDrawsWithoutServicesAndStartsNothing) {
    AIPageContext context;
    context.fleet.ai = &state;
    context.fleet.process = &process;
    AISectionView page(context);
    host(page, false);
    EXPECT_TRUE(page.header());
    EXPECT_TRUE(ai.calls.empty());
}

}  // namespace
}  // namespace aiPagesTest
}  // namespace vantry
