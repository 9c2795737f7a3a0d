/*
 * Checks that the gallery pages for overview cards, instruments and bodies leave no variant out.
 * Each page is built by its catalogue name in both colour schemes, shown and exposed, and then
 * searched for child widgets. What is found goes into sets and is compared with the full list of
 * states, archetypes or sizes, so a variant dropped from a page fails here.
 */
#include "gallery/OverviewBodiesGallery.h"
#include "gallery/OverviewCardsGallery.h"
#include "gallery/ScreenCatalog.h"
#include "overview/views/WidgetBody.h"
#include "overview/views/WidgetBones.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetProposalAction.h"
#include "overview/views/WidgetSegments.h"
#include "ui/KitTesting.h"
#include "ui/services/HoldToCommit.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <memory>

namespace vantry {
namespace overviewCardsGalleryTest {
namespace {

// Matches the whole name exactly, and puts the name in the failure message because several pages
// are looked up this way.
const Screen& screen(const QString& name) {
    const auto& screens = ScreenCatalog::screens();
    const auto found = std::find_if(screens.begin(), screens.end(), [&](const Screen& s) { return s.name == name; });
    EXPECT_NE(found, screens.end()) << name.toStdString();
    return *found;
}

TEST(OverviewCardsGalleryTest, ThePagesShowEveryStateAndInstrumentInBothSchemes) {
    test::ensureApp();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        std::unique_ptr<QWidget> cards(ScreenCatalog::build(screen("overview-cards"), scheme));
        cards->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(cards.get()));
        test::expectHeadingsShownAndNothingCutOff(cards.get(), OverviewCardsGallery::sectionTitles());
        // Every chrome state is there, on both grounds.
        std::set<std::pair<WidgetState, WidgetGround>> looks;
        for (auto* card : cards->findChildren<WidgetCard*>()) looks.insert({card->look().state, card->look().ground});
        for (WidgetState state : {WidgetState::loading, WidgetState::unavailable, WidgetState::resting,
                                  WidgetState::needsYou, WidgetState::arranging}) {
            EXPECT_TRUE(looks.contains({state, WidgetGround::paper})) << rawValue(state);
            EXPECT_TRUE(looks.contains({state, WidgetGround::ink})) << rawValue(state);
        }
        // The band: held, committed, in progress and as a click.
        const auto bands = cards->findChildren<WidgetProposalAction*>();
        // Takes any predicate on a band. The counts are exact, so adding or removing a band of one
        // of these kinds on the page means changing the number here.
        auto count = [&](auto is) { return std::count_if(bands.begin(), bands.end(), is); };
        EXPECT_EQ(count([](auto* band) { return band->hold().holding(); }), 2);
        EXPECT_EQ(count([](auto* band) { return band->form() == WidgetProposalAction::Form::inProgress; }), 2);
        EXPECT_EQ(count([](auto* band) { return band->form() == WidgetProposalAction::Form::click; }), 2);
        // A skeleton of every archetype.
        std::set<WidgetArchetype> skeletons;
        for (auto* bones : cards->findChildren<WidgetBones*>()) skeletons.insert(bones->archetype());
        // The set holds distinct archetypes, so equal sizes mean that none is missing.
        EXPECT_EQ(skeletons.size(), allCases<WidgetArchetype>().size());
        // The scheme is part of the name, so the dark picture doesn't replace the light one.
        test::snapshot(cards.get(), scheme == ColorScheme::dark ? "overview-cards-dark" : "overview-cards-light");

        std::unique_ptr<QWidget> instruments(ScreenCatalog::build(screen("overview-cards-instruments"), scheme));
        instruments->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(instruments.get()));
        test::expectHeadingsShownAndNothingCutOff(instruments.get(), OverviewInstrumentsGallery::sectionTitles());
        const auto bars = instruments->findChildren<WidgetSegments*>();
        // No mouse event is sent here, so the page itself has to put a bar into its hovered state.
        EXPECT_TRUE(std::any_of(bars.begin(), bars.end(), [](auto* bar) { return bar->hovered().has_value(); }));
    }
}

TEST(OverviewCardsGalleryTest, TheBodiesPageShowsEveryArchetypeAtEverySizeItsWidgetAllowsInBothSchemes) {
    test::ensureApp();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        std::unique_ptr<QWidget> page(ScreenCatalog::build(screen("overview-cards-bodies"), scheme));
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        test::expectHeadingsShownAndNothingCutOff(page.get(), OverviewBodiesGallery::sectionTitles());
        // Each card holds a body, and every widget shown comes at each of its sizes on both grounds.
        std::map<std::pair<BentoWidget, WidgetGround>, std::set<int>> columnsAndRows;
        for (auto* card : page->findChildren<WidgetCard*>()) {
            // The cast gives null for content of another type as well as for no content, so both
            // fail.
            EXPECT_NE(qobject_cast<WidgetBody*>(card->content()), nullptr);
            const BentoSpan cells = card->look().span;
            // Packs a span into one number, columns in the tens and rows in the units: 2 by 1 is
            // 21 and 1 by 2 is 12. This stays unambiguous while rows are below 10.
            columnsAndRows[{card->widget(), card->look().ground}].insert(cells.columns * 10 + cells.rows);
        }
        // Thirteen widgets on two grounds make 26 keys. The loop below sees only pairs that are on
        // the page, so this count is what catches one that is missing altogether.
        EXPECT_GE(columnsAndRows.size(), 2 * 13u);
        for (const auto& [key, spans] : columnsAndRows) {
            std::set<int> allowed;
            for (WidgetSize size : sizes(key.first)) allowed.insert(span(size).columns * 10 + span(size).rows);
            // Equality works both ways: a size the widget allows but the page lacks fails, and so
            // does a size shown that the widget doesn't allow.
            EXPECT_EQ(spans, allowed) << rawValue(key.first);
        }
    }
}

}  // namespace
}  // namespace overviewCardsGalleryTest
}  // namespace vantry
