/*
 * Drives the stored arrangement of the overview's widgets through loading, moving, resizing,
 * hiding and resetting, and checks the struct in memory as well as the preference keys behind it.
 * Loading has two paths: with no stored list of hidden widgets the arrangement is migrated from
 * the older cards, otherwise the stored values are read and filtered. The layout lives under keys
 * in AppDefaults::store(), while what is known of the widgets is kept through
 * PreferenceDomain::standard(). The tests share those stores, so each starts from a wipe, and
 * calling loaded() a second time within a test plays the part of a relaunch.
 */
#include "model/OverviewArrangement.h"
#include "model/StoredValues.h"
#include "model/AppDefaults.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace overviewArrangementTest {
namespace {

using W = BentoWidget;
namespace Store = OverviewArrangementStore;

// Builds the stored form of a list of names. names({}) gives an array without elements, which
// still counts as a stored value and isn't the same as an absent key.
PropertyValue names(std::initializer_list<const char*> list) {
    PropertyValue::Array array;
    for (const char* name : list) array.emplace_back(name);
    return PropertyValue(std::move(array));
}

class OverviewArrangementTest : public ::testing::Test {
protected:
    // A hidden-widgets key left over from an earlier test would keep loaded() off the migration
    // path that most tests here begin with.
    void SetUp() override {
        AppDefaults::useTestSuite();
        PreferenceDomain::standard()->removeAll();
    }
    PreferenceDomain& shared() { return AppDefaults::store(); }
    // A missing list comes back as the single element "<absent>", so a comparison with an empty
    // vector passes only if an empty list was really stored. An absent key therefore has size 1
    // here, not 0.
    std::vector<std::string> storedArray(const char* key) {
        return storedStringArray(shared(), key).value_or(std::vector<std::string>{"<absent>"});
    }
    // Starts from a new struct each time, so whatever it holds comes from the stores or the
    // defaults. The cards matter on the migration path; once a hidden list is stored they no
    // longer decide the order.
    OverviewArrangement loaded(const std::vector<MetricDomain>& cards = defaultCardOrder()) {
        OverviewArrangement arrangement;
        Store::load(arrangement, cards);
        return arrangement;
    }
};

// Migration with nothing hidden: the 18 widgets are all shown and none is marked as an arrival.
TEST_F(OverviewArrangementTest, AFreshInstallationMigratesFromTheDefaultCardOrder) {
    auto arrangement = loaded();
    EXPECT_EQ(arrangement.widgetOrder,
              (std::vector<W>{W::space, W::awake, W::speed, W::battery, W::restart, W::updates, W::wifi, W::devices,
                              W::backup, W::permissions, W::network, W::temperature, W::bin, W::downloads, W::apps,
                              W::browsers, W::iCloud, W::thisMac}));
    EXPECT_TRUE(arrangement.widgetsHidden.empty());
    EXPECT_TRUE(arrangement.widgetArrivals.empty());
    EXPECT_EQ(storedArray(Store::kWidgetOrderKey).front(), "space");
    // The empty lists must be written too. The stored hidden list, even with no names in it, is
    // what tells the next load that migration has been done.
    EXPECT_EQ(storedArray(Store::kWidgetsHiddenKey), std::vector<std::string>{});
    EXPECT_EQ(storedArray(Store::kWidgetArrivalsKey), std::vector<std::string>{});

    // From then on the keys exist and the migration does not run again.
    shared().set(Store::kCardsHiddenKey, names({"storage"}));
    // If the migration ran again, the storage card just hidden would hide W::space, as the next
    // test shows.
    EXPECT_TRUE(loaded().widgetsHidden.empty());
}

// A user who had hidden cards gets the widgets that had no card as hidden arrivals, instead of
// having them appear on the page. The fresh installation above, with no hidden cards, gets no
// arrivals.
TEST_F(OverviewArrangementTest, HiddenCardsBringTheNewWidgetsAsArrivals) {
    shared().set(Store::kCardsHiddenKey, names({"backup", "storage"}));
    shared().set(Store::kWidgetSizeKey, PropertyValue(PropertyValue::Dictionary{{"space", PropertyValue("large")}}));
    // The given cards lead the migrated order under their widget names: speed stays speed, and
    // trash becomes bin.
    auto arrangement = loaded({MetricDomain::speed, MetricDomain::trash});
    EXPECT_EQ(arrangement.widgetOrder[0], W::speed);
    EXPECT_EQ(arrangement.widgetOrder[1], W::bin);
    // The backup card hidden before: its widget stays hidden.
    EXPECT_EQ(arrangement.widgetsHidden,
              (std::set<W>{W::space, W::apps, W::browsers, W::iCloud, W::thisMac, W::backup}));
    EXPECT_EQ(arrangement.widgetArrivals, (std::set<W>{W::apps, W::browsers, W::iCloud, W::thisMac}));
    EXPECT_TRUE(arrangement.widgetSize.empty());  // not read on the migration path
    // Four arrivals, and six hidden: those same four plus space, from the storage card, and
    // backup.
    EXPECT_EQ(storedArray(Store::kWidgetArrivalsKey).size(), 4u);
    EXPECT_EQ(storedArray(Store::kWidgetsHiddenKey).size(), 6u);
}

// Each stored collection mixes usable names with unusable ones. Names are matched exactly, case
// included, and a bad entry is dropped without spoiling its neighbours.
TEST_F(OverviewArrangementTest, StoredValuesAreCheckedAgainstTheVocabulary) {
    // "cpu" is no widget and the second "bin" is a repeat, so bin and battery are what remains.
    // The other 16 widgets are added behind them to make 18, beginning with apps.
    shared().set(Store::kWidgetOrderKey, names({"bin", "battery", "cpu", "bin"}));
    shared().set(Store::kWidgetsHiddenKey, names({"wifi", "Wifi"}));
    shared().set(Store::kWidgetArrivalsKey, names({"iCloud", "icloud"}));
    // An unknown word and a size that isn't allowed end differently. "huge" is dropped, leaving
    // battery without an entry, while "small" is a real size that thisMac can't take and is turned
    // into wide.
    shared().set(Store::kWidgetSizeKey, PropertyValue(PropertyValue::Dictionary{
                                            {"space", PropertyValue("large")},
                                            {"battery", PropertyValue("huge")},
                                            {"cpu", PropertyValue("wide")},
                                            {"thisMac", PropertyValue("small")},  // not allowed: default
                                        }));
    shared().set(Store::kWidgetGroundKey, PropertyValue(PropertyValue::Dictionary{
                                              {"apps", PropertyValue("ink")},
                                              {"bin", PropertyValue("chalk")},
                                          }));
    PreferenceDomain::standard()->set(Store::kWidgetsAnsweredKey, names({"speed", "nope"}));
    auto arrangement = loaded();

    ASSERT_EQ(arrangement.widgetOrder.size(), 18u);
    EXPECT_EQ(arrangement.widgetOrder[0], W::bin);
    EXPECT_EQ(arrangement.widgetOrder[1], W::battery);
    EXPECT_EQ(arrangement.widgetOrder[2], W::apps);
    EXPECT_EQ(arrangement.widgetsHidden, std::set<W>{W::wifi});
    EXPECT_EQ(arrangement.widgetArrivals, std::set<W>{W::iCloud});
    EXPECT_EQ(arrangement.widgetSize,
              (std::map<W, WidgetSize>{{W::space, WidgetSize::large}, {W::thisMac, WidgetSize::wide}}));
    EXPECT_EQ(arrangement.widgetGround, (std::map<W, WidgetGround>{{W::apps, WidgetGround::ink}}));
    EXPECT_EQ(arrangement.widgetsKnown.answered, std::set<W>{W::speed});
    // Loading sets both records alike. Later ledgers add to widgetsKnown, while
    // widgetsKnownAtLaunch keeps the state the run began with.
    EXPECT_EQ(arrangement.widgetsKnownAtLaunch, arrangement.widgetsKnown);
    // The merged order is not written back.
    EXPECT_EQ(storedArray(Store::kWidgetOrderKey).size(), 4u);
}

// The presence of the hidden key decides, not its contents. Neither the hidden storage card nor
// the one-card list passed in has any effect, so the order is the default one.
TEST_F(OverviewArrangementTest, AnEmptyHiddenListMeansNoMigration) {
    shared().set(Store::kWidgetsHiddenKey, names({}));
    shared().set(Store::kCardsHiddenKey, names({"storage"}));
    shared().set(Store::kWidgetGroundKey, PropertyValue(PropertyValue::Dictionary{{"bin", PropertyValue("paper")}}));
    auto arrangement = loaded({MetricDomain::speed});
    EXPECT_EQ(arrangement.widgetOrder, defaultWidgetOrder());
    EXPECT_TRUE(arrangement.widgetsHidden.empty());
    EXPECT_EQ(arrangement.widgetGround.at(W::bin), WidgetGround::paper);
}

TEST_F(OverviewArrangementTest, AMapValueThatIsNoTextDropsOnlyItsEntry) {
    // Needed to reach the code under test: without a stored hidden list the load would migrate,
    // and that path doesn't read the sizes.
    shared().set(Store::kWidgetsHiddenKey, names({}));
    shared().set(Store::kWidgetSizeKey, PropertyValue(PropertyValue::Dictionary{{"space", PropertyValue("large")},
                                                                               {"apps", PropertyValue(2)}}));
    shared().set(Store::kWidgetGroundKey, PropertyValue(PropertyValue::Dictionary{{"wifi", PropertyValue(true)},
                                                                                 {"bin", PropertyValue("ink")}}));
    const auto arrangement = loaded();
    EXPECT_EQ(arrangement.widgetSize, (std::map<W, WidgetSize>{{W::space, WidgetSize::large}}));
    EXPECT_EQ(arrangement.widgetGround, (std::map<W, WidgetGround>{{W::bin, WidgetGround::ink}}));
}

TEST_F(OverviewArrangementTest, AnArrivalPutOnThePageIsNotAnnouncedAgain) {
    auto arrangement = loaded();
    // The ledger's three sets are, in order, the widgets that answered, those that are applicable,
    // and the arrivals. Recording an arrival hides the widget and marks it.
    const BentoSettlementLedger ledger{{W::bin}, {W::bin}, {W::bin}};
    Store::recordSettlementLedger(arrangement, ledger);
    EXPECT_TRUE(arrangement.widgetsHidden.contains(W::bin));
    Store::setWidgetShown(arrangement, W::bin, true);
    // The next drawing of the same run still measures the arrival against launch.
    Store::recordSettlementLedger(arrangement, ledger);
    EXPECT_FALSE(arrangement.widgetsHidden.contains(W::bin));
    EXPECT_FALSE(arrangement.widgetArrivals.contains(W::bin));
}

// Each setter changes the struct and writes the key at once, so no separate save is needed before
// the relaunch at the end.
TEST_F(OverviewArrangementTest, ChangesAreWrittenAsTheyAreMade) {
    auto arrangement = loaded();
    // A size the widget doesn't allow is replaced, not refused: tall becomes wide for speed, and
    // large becomes small for wifi. The replacement is also what gets stored.
    Store::setWidgetSize(arrangement, W::speed, WidgetSize::tall);
    Store::setWidgetSize(arrangement, W::wifi, WidgetSize::large);
    Store::setWidgetGround(arrangement, W::wifi, WidgetGround::ink);
    EXPECT_EQ(arrangement.widgetSize.at(W::speed), WidgetSize::wide);
    EXPECT_EQ(arrangement.widgetSize.at(W::wifi), WidgetSize::small);
    EXPECT_EQ(AppDefaults::widgetSizes(), (std::map<std::string, std::string>{{"speed", "wide"}, {"wifi", "small"}}));
    EXPECT_EQ(AppDefaults::widgetGrounds(), (std::map<std::string, std::string>{{"wifi", "ink"}}));

    // Clears the size and the ground of this one widget, so the entry for speed has to survive.
    Store::resetWidgetLook(arrangement, W::wifi);
    EXPECT_EQ(AppDefaults::widgetSizes(), (std::map<std::string, std::string>{{"speed", "wide"}}));
    EXPECT_TRUE(AppDefaults::widgetGrounds().empty());

    // Everything survives a relaunch.
    Store::setWidgetShown(arrangement, W::battery, false);
    // Takes the stored path, as the hidden list now exists and holds battery.
    auto relaunched = loaded();
    EXPECT_EQ(relaunched.widgetOrder, arrangement.widgetOrder);
    EXPECT_EQ(relaunched.widgetsHidden, std::set<W>{W::battery});
    EXPECT_EQ(relaunched.widgetSize, arrangement.widgetSize);
}

TEST_F(OverviewArrangementTest, ShowingAnArrivalClearsItsMarks) {
    auto arrangement = loaded();
    // Set by hand, since what is tested is that showing the widget clears this mark together with
    // the hidden and arrival ones.
    arrangement.decidedAbsent = {W::iCloud};
    Store::recordSettlementLedger(arrangement, BentoSettlementLedger{{}, {}, {W::iCloud}});
    EXPECT_TRUE(arrangement.widgetsHidden.contains(W::iCloud));
    EXPECT_TRUE(arrangement.widgetArrivals.contains(W::iCloud));

    Store::setWidgetShown(arrangement, W::iCloud, true);
    EXPECT_FALSE(arrangement.widgetsHidden.contains(W::iCloud));
    EXPECT_FALSE(arrangement.widgetArrivals.contains(W::iCloud));
    EXPECT_FALSE(arrangement.decidedAbsent.contains(W::iCloud));
    EXPECT_EQ(storedArray(Store::kWidgetArrivalsKey), std::vector<std::string>{});
}

TEST_F(OverviewArrangementTest, MovingAndNudging) {
    auto arrangement = loaded();
    // The list is taken as given, not filled up to 18, which keeps the orders below short enough
    // to compare whole.
    Store::applyWidgetOrder(arrangement, {W::battery, W::apps, W::space, W::awake});

    // The side depends on the direction of travel. Battery goes from index 0 towards space at
    // index 2 and so lands behind it; awake, below, comes from index 3 to apps at index 0 and
    // lands in front.
    Store::moveWidget(arrangement, W::battery, W::space);  // forward: lands behind
    EXPECT_EQ(arrangement.widgetOrder, (std::vector<W>{W::apps, W::space, W::battery, W::awake}));
    Store::moveWidget(arrangement, W::awake, W::apps);  // back: lands in front
    EXPECT_EQ(arrangement.widgetOrder, (std::vector<W>{W::awake, W::apps, W::space, W::battery}));

    // A dragged widget equal to the target, or a target not in the order,
    // changes nothing but is still written.
    shared().remove(Store::kWidgetOrderKey);
    Store::moveWidget(arrangement, W::apps, W::apps);
    EXPECT_EQ(storedArray(Store::kWidgetOrderKey).size(), 4u);
    Store::moveWidget(arrangement, W::apps, W::bin);
    EXPECT_EQ(arrangement.widgetOrder, (std::vector<W>{W::awake, W::apps, W::space, W::battery}));

    // A hidden dragged widget comes back on the board.
    Store::setWidgetShown(arrangement, W::battery, false);
    // Battery is at index 3 and awake at index 0, so this is a move back and battery ends up
    // first.
    Store::moveWidget(arrangement, W::battery, W::awake);
    EXPECT_FALSE(arrangement.widgetsHidden.contains(W::battery));
    EXPECT_EQ(arrangement.widgetOrder.front(), W::battery);

    // Nudging steps over hidden widgets: the neighbour comes from the shown list.
    Store::applyWidgetOrder(arrangement, {W::battery, W::apps, W::space, W::awake});
    // True nudges forward. Apps comes next in the full order but isn't in the shown list, so the
    // neighbour is space, and battery moves behind it past both. Taking the neighbour from the
    // full order would only swap battery with the hidden apps, which the user couldn't see.
    Store::nudgeWidget(arrangement, W::battery, true, {W::battery, W::space, W::awake});
    EXPECT_EQ(arrangement.widgetOrder, (std::vector<W>{W::apps, W::space, W::battery, W::awake}));
    Store::nudgeWidget(arrangement, W::awake, true, {W::space, W::battery, W::awake});  // last: no move
    EXPECT_EQ(arrangement.widgetOrder, (std::vector<W>{W::apps, W::space, W::battery, W::awake}));
    // Backwards the shown neighbour is space again, and a move back lands in front of it.
    Store::nudgeWidget(arrangement, W::battery, false, {W::space, W::battery, W::awake});
    EXPECT_EQ(arrangement.widgetOrder, (std::vector<W>{W::apps, W::battery, W::space, W::awake}));
    EXPECT_EQ(storedArray(Store::kWidgetOrderKey), (std::vector<std::string>{"apps", "battery", "space", "awake"}));
}

TEST_F(OverviewArrangementTest, TheLedgerOnlyEverAddsAndWritesOnlyWhatChanged) {
    auto arrangement = loaded();
    // Changed in memory only. Together with removing the arrivals key, this means any write by the
    // call below would show up as a key that exists again.
    arrangement.widgetsHidden = {W::apps};
    shared().remove(Store::kWidgetArrivalsKey);
    Store::recordSettlementLedger(arrangement, BentoSettlementLedger{{}, {}, {W::apps}});
    EXPECT_FALSE(shared().hasObject(Store::kWidgetArrivalsKey));  // already hidden: nothing written
    EXPECT_FALSE(PreferenceDomain::standard()->hasObject(Store::kWidgetsAnsweredKey));

    Store::recordSettlementLedger(arrangement, BentoSettlementLedger{{W::speed}, {W::speed, W::wifi}, {}});
    EXPECT_EQ(arrangement.widgetsKnown.applicable, (std::set<W>{W::speed, W::wifi}));
    // The launch record stays as it was loaded, so arrivals go on being measured against the start
    // of the run and not against what was learned a moment ago.
    EXPECT_TRUE(arrangement.widgetsKnownAtLaunch.applicable.empty());
    EXPECT_EQ(storedStringArray(*PreferenceDomain::standard(), Store::kWidgetsApplicableKey),
              (std::vector<std::string>{"speed", "wifi"}));

    // Speed is already among the answered, so the repeated ledger adds nothing. The removed key
    // staying absent shows that the write was skipped.
    PreferenceDomain::standard()->remove(Store::kWidgetsAnsweredKey);
    Store::recordSettlementLedger(arrangement, BentoSettlementLedger{{W::speed}, {}, {}});
    EXPECT_FALSE(PreferenceDomain::standard()->hasObject(Store::kWidgetsAnsweredKey));
}

TEST_F(OverviewArrangementTest, ResetRestoresTheDefaultsButKeepsWhatIsKnown) {
    auto arrangement = loaded();
    // Gives reset something in each part it must clear, as well as an answered widget it must
    // keep.
    Store::recordSettlementLedger(arrangement, BentoSettlementLedger{{W::speed}, {W::speed}, {W::iCloud}});
    Store::setWidgetSize(arrangement, W::space, WidgetSize::large);
    Store::setWidgetGround(arrangement, W::space, WidgetGround::ink);
    arrangement.decidedAbsent = {W::bin};

    Store::reset(arrangement);
    EXPECT_EQ(arrangement.widgetOrder, defaultWidgetOrder());
    EXPECT_TRUE(arrangement.widgetsHidden.empty());
    EXPECT_TRUE(arrangement.widgetArrivals.empty());
    EXPECT_TRUE(arrangement.widgetSize.empty());
    EXPECT_TRUE(arrangement.decidedAbsent.empty());
    // What is known of the widgets isn't part of the user's layout, so reset leaves it alone, both
    // here and under its stored key.
    EXPECT_EQ(arrangement.widgetsKnown.answered, std::set<W>{W::speed});
    // Empty dictionaries rather than absent keys.
    auto size = shared().object(Store::kWidgetSizeKey);
    // Fatal, because the next line dereferences the value and its dictionary.
    ASSERT_TRUE(size && size->isDictionary());
    EXPECT_TRUE(size->asDictionary()->empty());
    auto ground = shared().object(Store::kWidgetGroundKey);
    ASSERT_TRUE(ground && ground->isDictionary());
    EXPECT_EQ(storedArray(Store::kWidgetArrivalsKey), std::vector<std::string>{});
    // The default order is written out in full, not left to an absent key.
    EXPECT_EQ(storedArray(Store::kWidgetOrderKey).size(), 18u);
    EXPECT_TRUE(PreferenceDomain::standard()->hasObject(Store::kWidgetsAnsweredKey));
}

}  // namespace
}  // namespace overviewArrangementTest
}  // namespace vantry
