#include "gallery/OverviewCardsGallery.h"
#include "gallery/ScreenCatalog.h"
#include "overview/views/WidgetBones.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetProposalAction.h"
#include "overview/views/WidgetSegments.h"
#include "ui/KitTesting.h"
#include "ui/services/HoldToCommit.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vantry {
namespace {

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
        auto count = [&](auto is) { return std::count_if(bands.begin(), bands.end(), is); };
        EXPECT_EQ(count([](auto* band) { return band->hold().holding(); }), 2);
        EXPECT_EQ(count([](auto* band) { return band->form() == WidgetProposalAction::Form::inProgress; }), 2);
        EXPECT_EQ(count([](auto* band) { return band->form() == WidgetProposalAction::Form::click; }), 2);
        // A skeleton of every archetype.
        std::set<WidgetArchetype> skeletons;
        for (auto* bones : cards->findChildren<WidgetBones*>()) skeletons.insert(bones->archetype());
        EXPECT_EQ(skeletons.size(), allCases<WidgetArchetype>().size());
        test::snapshot(cards.get(), scheme == ColorScheme::dark ? "overview-cards-dark" : "overview-cards-light");

        std::unique_ptr<QWidget> instruments(ScreenCatalog::build(screen("overview-cards-instruments"), scheme));
        instruments->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(instruments.get()));
        test::expectHeadingsShownAndNothingCutOff(instruments.get(), OverviewInstrumentsGallery::sectionTitles());
        const auto bars = instruments->findChildren<WidgetSegments*>();
        EXPECT_TRUE(std::any_of(bars.begin(), bars.end(), [](auto* bar) { return bar->hovered().has_value(); }));
    }
}

}  // namespace
}  // namespace vantry
