/*
 * Checks the rail, a sectioned list of scans, and what is built on it: adjusted values, a
 * selection of one place and several lenses, compositions, tallies and wording. Many tests build a
 * rail from categories, suggestions, saved scans and an age, and then pick scans out by position
 * or id. Built-in scans have fixed ids, which lets a selection made against one rail be checked
 * against another. Reconciling drops from a selection what the new rail no longer has, while a
 * composition turns a place and its lenses into one scan where it can.
 */
#include "ScanPoolFixture.h"

#include "disk/ScanNaming.h"
#include "disk/ScanRail.h"

#include <gtest/gtest.h>

namespace vantry {
namespace scanRailTest {
namespace {

using ScanNaming::shortName;
using ScanNaming::suggestedName;

using test::kYear;

using test::rule;

// Stands for a scan the user saved. The id is random, so two calls with the same name give
// different scans; by default there is one size rule and no place.
Scan saved(std::string name, std::vector<DiskCategoryID> places = {},
           std::vector<Criterion> criteria = {rule(ScanAttribute::size, ScanComparator::over, ScanValue::bytes(1))}) {
    return Scan{UUID::random(), std::move(name), std::move(places), std::move(criteria), ScanMatch::all,
                ScanOrigin::user};
}

std::vector<std::string> names(const std::vector<Scan>& scans) {
    std::vector<std::string> out;
    for (const auto& scan : scans) out.push_back(scan.name);
    return out;
}

TEST(ScanRailTest, AnEmptyRailHoldsTheFixedPlacesAndQuestions) {
    // The arguments are the categories present, the suggestions, the saved scans, and the age in
    // seconds for the question about old files. With the first three empty, just the fixed part
    // remains.
    const auto rail = ScanRailSection::rail({}, {}, {}, kYear);
    // Ends the test if the number is wrong, since the lines below index into the rail.
    ASSERT_EQ(rail.size(), 3u);
    EXPECT_EQ(rail[0].id, ScanRailSectionID::places);
    EXPECT_EQ(names(ScanRailSection::allScans(rail[0])), std::vector<std::string>{"Whole volume"});
    ASSERT_EQ(rail[1].groups.size(), 1u);
    EXPECT_EQ(names(rail[1].groups[0].scans),
              (std::vector<std::string>{"Never opened", "Last opened over a year ago", "Big files",
                                        "Installers already used"}))
        << "no cloud drive keeps a copy here: that question is not asked";
    EXPECT_TRUE(ScanRailSection::allScans(rail[2]).empty());
    // The section for saved scans is empty here. It is left out when the flag is false and kept,
    // in last position, when it is true.
    EXPECT_EQ(ScanRailSection::visible(rail, false).size(), 2u);
    ASSERT_EQ(ScanRailSection::visible(rail, true).size(), 3u);
    EXPECT_EQ(ScanRailSection::visible(rail, true)[2].id, ScanRailSectionID::yours);
    EXPECT_EQ(title(ScanRailSectionID::questions), "Scan for");
}

TEST(ScanRailTest, BuiltInIdsAreFixedAcrossBuilds) {
    // Selections and matchingLens go by these ids. If one changed, a selection still holding the
    // old id would no longer find its scan.
    const struct {
        Scan scan;
        const char* id;
    } cases[] = {
        {Scan::wholeVolume(), "5CA00001-0000-4000-A000-000000000001"},
        {Scan::neverOpened(), "5CA00003-0000-4000-A000-000000000001"},
        {Scan::overAYearAgo(kYear), "5CA00003-0000-4000-A000-000000000002"},
        {Scan::bigFiles(), "5CA00003-0000-4000-A000-000000000003"},
        {Scan::installersAlreadyUsed(), "5CA00003-0000-4000-A000-000000000004"},
        {Scan::alsoInICloud(), "5CA00003-0000-4000-A000-000000000005"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.scan.id.text(), c.id) << c.scan.name;
    // Rules get fresh ids; the scan's own stays.
    EXPECT_NE(Scan::neverOpened().criteria[0].id, Scan::neverOpened().criteria[0].id);
}

TEST(ScanRailTest, PlaceScansFollowDeclarationOrderAndSkipApps) {
    // Trash, apps, photos and other go in; photos, trash and other come out. The order of the
    // input has no effect, and apps gets no scan.
    const auto places =
        Scan::placeScans({DiskCategoryID::trash, DiskCategoryID::apps, DiskCategoryID::photos, DiskCategoryID::other});
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].id.text(), "5CA00002-0000-4000-A000-000000000000");
    EXPECT_EQ(places[0].places, std::vector{DiskCategoryID::photos});
    // The ending of the id is not the position in the result: this is the second scan, and it ends
    // in 12.
    EXPECT_EQ(places[1].id.text(), "5CA00002-0000-4000-A000-000000000012");
    EXPECT_EQ(places[1].name, title(DiskCategoryID::trash));
    EXPECT_EQ(places[2].id.text(), "5CA00002-0000-4000-A000-000000000013");
    // A place scan has no rules and narrows by its place alone.
    EXPECT_TRUE(places[1].criteria.empty());
}

TEST(ScanRailTest, SuggestionsGetTheirOwnTitledGroup) {
    const Scan suggestion = saved("Old movies");
    const auto rail = ScanRailSection::rail({}, {suggestion}, {}, kYear);
    // The second group exists because there is a suggestion; with none, as in the empty rail
    // above, the section has one group.
    ASSERT_EQ(rail[1].groups.size(), 2u);
    EXPECT_EQ(rail[1].groups[1].id, "suggested");
    EXPECT_EQ(rail[1].groups[1].title, "Suggested Scans");
    // Suggestions come after the fixed questions when the groups are read as one list.
    EXPECT_EQ(ScanRailSection::allScans(rail[1]).back(), suggestion);
}

TEST(ScanRailTest, AdjustmentsReplaceOnlyTheScansTheyName) {
    const auto rail = ScanRailSection::rail({DiskCategoryID::downloads}, {}, {}, kYear);
    EXPECT_EQ(ScanRailSection::adjusted({}, rail), rail);
    // Adjustments are keyed by scan id. Big files is the third question, which is why index 2 is
    // read below.
    const auto adjusted = ScanRailSection::adjusted({{Scan::bigFiles().id, ScanValue::bytes(5'000'000'000)}}, rail);
    const auto questions = ScanRailSection::allScans(adjusted[1]);
    EXPECT_EQ(questions[2].criteria[0].value, ScanValue::bytes(5'000'000'000));
    // Compared with the rail that was adjusted, not with a newly built one, because each call that
    // makes a question draws new ids for its rules.
    EXPECT_EQ(questions[0], ScanRailSection::allScans(rail[1])[0]);
    EXPECT_EQ(adjusted[0], rail[0]);
}

TEST(ScanRailTest, ReconcilingDropsGonePlacesAndLenses) {
    const Scan keptSearch = saved("Keep");
    const Scan goneSearch = saved("Gone");
    const auto before = ScanRailSection::rail({DiskCategoryID::downloads}, {}, {keptSearch, goneSearch}, kYear);
    // This id comes from a separate call and still finds the scan in the rail, because place ids
    // do not change from call to call.
    const UUID downloads = Scan::placeScans({DiskCategoryID::downloads})[0].id;
    const ScanSelection selection{downloads, {keptSearch.id, goneSearch.id, Scan::bigFiles().id}};
    // Everything selected is present in this rail, so the selection comes back unchanged.
    EXPECT_EQ(ScanSelection::reconciled(selection, before), selection);

    const auto after = ScanRailSection::rail({}, {}, {keptSearch}, kYear);
    // Downloads is missing from the new rail, so the place falls back to the whole volume. Gone
    // leaves the lenses, while Keep and Big files stay.
    const ScanSelection reconciled = ScanSelection::reconciled(selection, after);
    EXPECT_EQ(reconciled.place, Scan::wholeVolume().id);
    EXPECT_EQ(reconciled.lenses, (std::set<UUID>{keptSearch.id, Scan::bigFiles().id}));
    // A lens id is never taken as a place.
    EXPECT_EQ(ScanSelection::reconciled({Scan::bigFiles().id, {}}, after).place, Scan::wholeVolume().id);
    // Looking up the place scan has the same fallback, so even a selection that was not reconciled
    // gets a scan to show.
    EXPECT_EQ(ScanSelection::placeScan({downloads, {}}, after).name, "Whole volume");
    EXPECT_EQ(ScanSelection::placeScan({downloads, {}}, before).places, std::vector{DiskCategoryID::downloads});
}

TEST(ScanRailTest, LensScansComeInRailOrder) {
    const Scan mine = saved("Mine");
    const auto rail = ScanRailSection::rail({}, {}, {mine}, kYear);
    // The lenses are a set sorted by id, so the order written here is lost. The result takes its
    // order from the rail, where questions come before saved scans. The random id belongs to no
    // scan and is passed over.
    const ScanSelection selection{Scan::wholeVolume().id, {mine.id, Scan::alsoInICloud().id, Scan::neverOpened().id,
                                                           UUID::random()}};
    // A question the rail does not ask here (the cloud copy) drops out.
    EXPECT_EQ(names(ScanSelection::lensScans(selection, rail)), (std::vector<std::string>{"Never opened", "Mine"}));
}

TEST(ScanRailTest, ACompositionCollapsesToOneScanOnlyWhenPlacesAgree) {
    const Scan downloads = Scan::placeScans({DiskCategoryID::downloads})[0];
    const Scan onDesktop = saved("Desktop", {DiskCategoryID::desktop});
    const Scan anywhere = saved("Anywhere");
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces. There is no single scan here because the place is Downloads and the lens is bound to
    // the desktop.
    EXPECT_FALSE((ScanComposition{downloads, {onDesktop}}.singleScan()));
    // One lens covers everything and the other just the desktop, so one list of places cannot
    // serve both.
    EXPECT_FALSE((ScanComposition{Scan::wholeVolume(), {anywhere, onDesktop}}.singleScan()));
    // Without lenses, the place scan itself is the answer.
    EXPECT_EQ((ScanComposition{downloads, {}}.singleScan()), downloads);

    // The lens has no places of its own, so it takes over those of the place scan. The result is a
    // user scan with a new id, so it is not mistaken for the lens, and the rules carry over as
    // they are.
    const auto narrowed = ScanComposition{downloads, {anywhere}}.singleScan();
    ASSERT_TRUE(narrowed);
    EXPECT_NE(narrowed->id, anywhere.id);
    EXPECT_EQ(narrowed->origin, ScanOrigin::user);
    EXPECT_EQ(narrowed->places, std::vector{DiskCategoryID::downloads});
    EXPECT_EQ(narrowed->criteria, anywhere.criteria);
    // The whole volume sets no limit, so here the lens keeps its own place and name.
    const auto own = ScanComposition{Scan::wholeVolume(), {onDesktop}}.singleScan();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->places, std::vector{DiskCategoryID::desktop});
    EXPECT_EQ(own->name, "Desktop");
}

TEST(ScanRailTest, OnlyTheBuiltInAgeQuestionsAreLenses) {
    EXPECT_EQ(matchingLens(Scan::neverOpened().id), DiskAllLens::neverOpened);
    // Twice the usual age still gives the same lens: the match goes by the scan's id, which does
    // not depend on the age.
    EXPECT_EQ(matchingLens(Scan::overAYearAgo(kYear * 2).id), DiskAllLens::overAYearAgo);
    // Scans that are not one of the two age questions fall back to everything.
    EXPECT_EQ(matchingLens(Scan::bigFiles().id), DiskAllLens::everything);
    EXPECT_EQ(matchingLens(Scan::wholeVolume().id), DiskAllLens::everything);
}

TEST(ScanRailTest, TallyCountsEveryScanAndTheLaterOfTwinsWins) {
    // One large file that was never opened and one tiny file opened a day ago, so each scan below
    // has a clear count.
    const std::vector<CategoryFile> pool{
        test::PoolFile("/h/a.iso", 600'000'000).neverOpened().file,
        test::PoolFile("/h/b.txt", 10).opened(test::secondsAgo(test::kDay)).file,
    };
    // A copy keeps the id of the original, so both scans write to the same entry of the tally.
    Scan twin = Scan::bigFiles();
    twin.criteria[0].value = ScanValue::bytes(1);
    const auto counts = railTally({Scan::neverOpened(), Scan::bigFiles(), twin}, pool, test::scanNow(), {});
    EXPECT_EQ(counts.at(Scan::neverOpened().id), (ScanCount{1, 600'000'000}));
    // The twin's limit of 1 byte catches both files, 600,000,000 + 10 bytes. Its count replaces
    // that of the first scan, so three scans leave two entries.
    EXPECT_EQ(counts.at(Scan::bigFiles().id), (ScanCount{2, 600'000'010}));
    EXPECT_EQ(counts.size(), 2u);
}

TEST(ScanRailNamingTest, AdjustLabelsAndShortNames) {
    using A = ScanAttribute;
    using C = ScanComparator;
    const KindTitles kinds{{"application/pdf", "PDF document"}};
    // Adjust labels are expected for size, times opened, and the two comparators that take an age;
    // the other rows expect none. A short name is missing for a kind without a title, for an empty
    // kind or text, and for the negated comparators listed.
    const struct {
        Criterion criterion;
        std::optional<std::string> adjust;
        std::optional<std::string> shortName;
    } cases[] = {
        {rule(A::size, C::over, ScanValue::bytes(1)), "Bigger than", "Big files"},
        {rule(A::size, C::under, ScanValue::bytes(1)), "Smaller than", "Small files"},
        {rule(A::lastOpened, C::before, ScanValue::age(kYear)), "Not opened in", "Not opened in a while"},
        {rule(A::lastOpened, C::after, ScanValue::age(kYear)), "Opened in the last", "Opened recently"},
        {rule(A::lastOpened, C::ever), std::nullopt, "Opened at some point"},
        {rule(A::lastOpened, C::never), std::nullopt, "Never opened"},
        {rule(A::timesOpened, C::over, ScanValue::count(3)), "Opened more than", "Opened often"},
        {rule(A::timesOpened, C::under, ScanValue::count(3)), "Opened fewer than", "Barely opened"},
        {rule(A::kind, C::matches, ScanValue::kind("application/pdf")), std::nullopt, "PDF document"},
        {rule(A::kind, C::matches, ScanValue::kind("image/png")), std::nullopt, std::nullopt},
        {rule(A::kind, C::matches, ScanValue::kind("")), std::nullopt, std::nullopt},
        {rule(A::kind, C::doesNotMatch, ScanValue::kind("application/pdf")), std::nullopt, std::nullopt},
        {rule(A::name, C::contains, ScanValue::text("tax")), std::nullopt, "Named \u201Ctax\u201D"},
        {rule(A::name, C::contains, ScanValue::text("")), std::nullopt, std::nullopt},
        {rule(A::whereItLives, C::matches, ScanValue::place(DiskCategoryID::music)), std::nullopt,
         title(DiskCategoryID::music)},
        {rule(A::alreadyUsedToInstall, C::holds), std::nullopt, "Installers already used"},
        {rule(A::copyInICloud, C::holds), std::nullopt, "Also in the cloud"},
        {rule(A::copyInICloud, C::doesNotHold), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The labels of attribute and comparator identify the failing row. Rows that differ just
        // in their value print the same text.
        EXPECT_EQ(adjustLabel(c.criterion), c.adjust) << label(c.criterion.attribute) << " " << label(c.criterion.comparator);
        EXPECT_EQ(shortName(c.criterion, kinds), c.shortName)
            << label(c.criterion.attribute) << " " << label(c.criterion.comparator);
    }
    // The title comes from the map passed in, so a kind that has a short name above has none with
    // an empty map.
    EXPECT_FALSE(shortName(rule(A::kind, C::matches, ScanValue::kind("application/pdf")), {}));
}

TEST(ScanRailNamingTest, SuggestedNames) {
    using A = ScanAttribute;
    using C = ScanComparator;
    // The limit itself does not show in the name: attribute and comparator decide it, so even over
    // 1 byte reads as Big files.
    const auto big = rule(A::size, C::over, ScanValue::bytes(1));
    const auto never = rule(A::lastOpened, C::never);
    const auto often = rule(A::timesOpened, C::over, ScanValue::count(3));
    const auto unknownKind = rule(A::kind, C::matches, ScanValue::kind("image/png"));
    // Taken from the title function instead of typed in, so these checks cover how the parts are
    // joined, not the wording of the place.
    const auto downloads = title(DiskCategoryID::downloads);
    EXPECT_EQ(suggestedName({big, never}, {DiskCategoryID::downloads}, {}),
              "Big files \u00B7 Never opened in " + downloads);
    // The third rule does have a short name, Opened often, but two is the limit and the ellipsis
    // takes its place.
    EXPECT_EQ(suggestedName({big, never, often}, {}, {}), "Big files \u00B7 Never opened \u00B7 \u2026");
    // With no titles passed in, the kind has no short name. It is skipped, and the name starts
    // with the next rule.
    EXPECT_EQ(suggestedName({unknownKind, big}, {}, {}), "Big files");
    EXPECT_EQ(suggestedName({}, {}, {}), "Everything on this computer");
    EXPECT_EQ(suggestedName({}, {DiskCategoryID::downloads}, {}), downloads);
    // Two places cannot be named as one, so the general wording is used, just as with no place.
    EXPECT_EQ(suggestedName({}, {DiskCategoryID::downloads, DiskCategoryID::desktop}, {}),
              "Everything on this computer");
    // No short name: the first rule spelled out, the value left out for an unknown kind.
    EXPECT_EQ(suggestedName({unknownKind}, {}, {}), label(A::kind));
    const auto notTax = rule(A::name, C::doesNotContain, ScanValue::text("tax"));
    // The spelled-out form takes the place at its end too, in the same way as the short names do.
    EXPECT_EQ(suggestedName({notTax}, {DiskCategoryID::desktop}, {}),
              label(A::name) + " " + label(C::doesNotContain) + " tax in " + title(DiskCategoryID::desktop));
}

}  // namespace
}  // namespace scanRailTest
}  // namespace vantry
