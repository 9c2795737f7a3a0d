/*
 * Checks how settings pages named by macOS-style keys are mapped onto GNOME's settings, without
 * touching a real desktop. The first tests call the pure parts directly: the key table, the number
 * reader, the reveal speed and the check of the extension's state. The `GroupServices` tests then
 * go through `SystemServices`, so a page key passes the key table and its conversion before it
 * reaches the in-memory store, and the ledger keeps what was there before. The last tests cover
 * the favourites, which are read as text from the `gsettings` command and matched to tiles by id
 * or path. Coroutines are run to their end with `QCoro::waitFor`, so each step sees the result of
 * the one before.
 */
#include "FakePreferenceStore.h"
#include "model/DockTiles.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/DialogSettings.h"
#include "tweaks/DockSettings.h"
#include "tweaks/FinderSettings.h"
#include "tweaks/PreferenceReading.h"
#include "tweaks/services/SystemServices.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantry {
namespace dockFilesWindowsTest {
namespace {

using test::FakeCommandRunner;
using test::FakePreferenceStore;
using V = PreferenceValue;

// The `gsettings:` prefix is part of the domain as the store sees it, so values placed in the fake
// must be keyed with it, while the plain schema name starts after it.
constexpr const char* kDashToDock = "gsettings:org.gnome.shell.extensions.dash-to-dock";

// Each mapped key's desktop key, and its conversion both ways.
TEST(DockFilesWindowsKeysTest, MappedKeysNameGnomesKeysWithTheirConversions) {
    struct Case {
        const char* domain;
        const char* key;
        const char* desktopDomain;
        const char* desktopKey;
        V pageValue;
        V desktopValue;
    };
    // `static-only` is the inverted one: a page value of true means that favourites are hidden, so
    // `show-favorites` becomes false, and the reverse. Both directions are listed, since a
    // conversion that forgot to invert would still agree with itself on a round trip.
    const Case cases[] = {
        {"com.apple.dock", "autohide-delay", kDashToDock, "show-delay", V::real(0.1), V::real(0.1)},
        {"com.apple.dock", "autohide-time-modifier", kDashToDock, "animation-time", V::real(0.5), V::real(0.5)},
        {"com.apple.dock", "autohide-delay", kDashToDock, "show-delay", V::real(0), V::real(0)},
        {"com.apple.dock", "static-only", kDashToDock, "show-favorites", V::boolean(true), V::boolean(false)},
        {"com.apple.dock", "static-only", kDashToDock, "show-favorites", V::boolean(false), V::boolean(true)},
        {"com.apple.finder", "_FXShowPosixPathInTitle", "gsettings:org.gnome.nautilus.preferences",
         "always-use-location-entry", V::boolean(true), V::boolean(true)},
        {"NSGlobalDomain", "NSAutomaticWindowAnimationsEnabled", "gsettings:org.gnome.desktop.interface",
         "enable-animations", V::boolean(false), V::boolean(false)},
    };
    for (const auto& c : cases) {
        const auto* row = DesktopTweakKeys::find(c.domain, c.key, DesktopFamily::gnome);
        // Stops the test before a missing row is dereferenced below.
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->desktopDomain, c.desktopDomain);
        EXPECT_EQ(row->desktopKey, c.desktopKey);
        // Ten is the length of `gsettings:`, so `gsettings:org.gnome.desktop.interface` leaves
        // `org.gnome.desktop.interface`.
        const std::string schema = std::string(c.desktopDomain).substr(10);
        std::string path = "/" + schema + "/" + c.desktopKey;
        // Builds the expected path on its own, as a slash for each dot: schema
        // `org.gnome.desktop.interface` with key `enable-animations` gives
        // `/org/gnome/desktop/interface/enable-animations`. The keys in the table hold no dots, so
        // replacing over the whole string changes the schema part alone.
        for (auto& ch : path) ch = ch == '.' ? '/' : ch;
        EXPECT_EQ(DesktopTweakKeys::dconfPath(schema, c.desktopKey), path);
        EXPECT_EQ(DesktopTweakKeys::toDesktop(*row, c.pageValue), c.desktopValue) << c.key;
        EXPECT_EQ(DesktopTweakKeys::fromDesktop(*row, c.desktopValue), c.pageValue) << c.key;
    }
    // Seconds are numbers on both sides: an integer is taken as one, text that is no number is not.
    const auto* delay = DesktopTweakKeys::find("com.apple.dock", "autohide-delay", DesktopFamily::gnome);
    EXPECT_EQ(DesktopTweakKeys::fromDesktop(*delay, V::integer(1)), V::real(1.0));
    EXPECT_EQ(DesktopTweakKeys::fromDesktop(*delay, V::boolean(true)), std::nullopt);
    EXPECT_EQ(DesktopTweakKeys::toDesktop(*delay, V::string("fast")), std::nullopt);
    // Keys with no counterpart here have no row, on any desktop.
    const std::pair<const char*, const char*> absent[] = {
        {"com.apple.dock", "no-bouncing"},          {"com.apple.dock", "mineffect"},
        {"com.apple.finder", "QuitMenuItem"},       {"com.apple.finder", "FXEnableExtensionChangeWarning"},
        {"com.apple.desktopservices", "DSDontWriteNetworkStores"}, {"com.apple.desktopservices", "DSDontWriteUSBStores"},
        {"NSGlobalDomain", "NSNavPanelExpandedStateForSaveMode"}, {"NSGlobalDomain", "NSDocumentSaveNewDocumentsToCloud"},
        {"NSGlobalDomain", "NSWindowShouldDragOnGesture"},        {"NSGlobalDomain", "NSWindowResizeTime"},
    };
    for (const auto& [domain, key] : absent)
        for (auto family : {DesktopFamily::gnome, DesktopFamily::kde, DesktopFamily::other})
            EXPECT_EQ(DesktopTweakKeys::find(domain, key, family), nullptr) << key;
    // `static-only` has a row on GNOME, so this shows that the lookup depends on the desktop
    // family as well as on the key.
    EXPECT_EQ(DesktopTweakKeys::find("com.apple.dock", "static-only", DesktopFamily::kde), nullptr);
}

TEST(DockFilesWindowsKeysTest, NumbersReadOnlyFromWholeNumberText) {
    // The whole text must be the number: a leading space or a trailing unit yields nothing instead
    // of the part that could be parsed, while a plus sign and an exponent are accepted. A boolean
    // is not taken as 0 or 1. Since -0.0 equals 0.0 in a comparison, the "-0" case proves the
    // value but not its sign.
    const std::pair<std::optional<V>, std::optional<double>> cases[] = {
        {V::string("0.1"), 0.1},          {V::string(" 0.1"), std::nullopt}, {V::string("0.1s"), std::nullopt},
        {V::string(""), std::nullopt},    {V::string("+2.5"), 2.5},          {V::string("-0"), -0.0},
        {V::string("1e-3"), 0.001},       {V::integer(1), 1.0},              {V::real(0.05), 0.05},
        {V::boolean(true), std::nullopt}, {std::nullopt, std::nullopt},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(readPreferenceNumber(value), expected);
}

TEST(DockFilesWindowsKeysTest, TheTwoTimingsAmountToOneRevealSpeed) {
    // A speed is recognised only when both timings are present and match its pair: 0 and 0 are
    // instant, 0.1 and 0.5 are fast. One missing timing, or a pair such as 0.2 and 0.5, falls back
    // to `system`, so that value also stands for custom timings and not just for unset keys.
    const std::tuple<std::optional<double>, std::optional<double>, DockRevealSpeed> cases[] = {
        {0.1, std::nullopt, DockRevealSpeed::system}, {std::nullopt, 0.5, DockRevealSpeed::system},
        {0.2, 0.5, DockRevealSpeed::system},          {0.5, 0.0, DockRevealSpeed::system},
        {0.0, 0.0, DockRevealSpeed::instant},         {-0.0, 0.0, DockRevealSpeed::instant},
        {0.1, 0.5, DockRevealSpeed::fast},
    };
    for (const auto& [delay, time, speed] : cases) {
        DockConfiguration configuration;
        configuration.autohideDelay = delay;
        configuration.autohideTime = time;
        EXPECT_EQ(configuration.revealSpeed(), speed);
    }
}

TEST(DockFilesWindowsKeysTest, OnlyAnExtensionInStateOneCountsAsRunning) {
    // The input is the printed form of a D-Bus reply, where the state may appear as `1.0` or `1`.
    // The number is compared whole, so 1.5 must not be cut down to 1, and an empty dictionary or
    // empty output counts as not running.
    const std::pair<const char*, bool> cases[] = {
        {"({'uuid': <'dash-to-dock@micxgx.gmail.com'>, 'state': <1.0>, 'type': <2.0>},)", true},
        {"({'state': <1>},)", true},
        {"({'uuid': <'dash-to-dock@micxgx.gmail.com'>, 'state': <2.0>},)", false},
        {"({'state': <6.0>},)", false},
        {"(@a{sv} {},)", false},  // not installed
        {"", false},
        {"({'state': <1.5>},)", false},
    };
    for (const auto& [output, running] : cases) EXPECT_EQ(extensionInfoShowsEnabled(output), running) << output;
}

// Services over settings in memory, the dock's extension on or off.
struct GroupServices : ::testing::Test {
    test::TempFolder folder;
    std::shared_ptr<FakePreferenceStore> prefs = std::make_shared<FakePreferenceStore>();
    bool dockRunning = true;
    // Declared last and so destroyed first, while the folder, the store and the flag that its
    // callback reads still exist.
    std::unique_ptr<SystemServices> system;

    void SetUp() override {
        test::ensureApp();
        // The callback captures the fixture and reads `dockRunning` at each call, so a test can
        // switch the extension off after the services are built.
        system = std::make_unique<SystemServices>(SystemServices::Parts{.prefs = prefs,
                                                                        .ledgerPath = folder / "ledger.json",
                                                                        .family = DesktopFamily::gnome,
                                                                        .dockRunning = [this] { return dockRunning; }});
    }
};

TEST_F(GroupServices, ADockThatIsOffReadsNothingAndShowsNoKey) {
    prefs->values[{kDashToDock, "show-delay"}] = V::real(0.1);
    prefs->values[{kDashToDock, "animation-time"}] = V::real(0.5);
    prefs->values[{kDashToDock, "show-favorites"}] = V::boolean(false);
    auto keys = QCoro::waitFor(system->dock().availableKeys());
    // The keys come back under the page's names, not the desktop's, and the expected vector fixes
    // their order too.
    EXPECT_EQ(keys, (std::vector<std::string>{"autohide-delay", "autohide-time-modifier", "static-only"}));
    auto on = QCoro::waitFor(system->dock().load());
    EXPECT_EQ(on.revealSpeed(), DockRevealSpeed::fast);
    // The stored `show-favorites` is false, which the inverted mapping turns into true.
    EXPECT_EQ(on.staticOnly, true);
    EXPECT_FALSE(on.noBouncing);
    EXPECT_FALSE(on.minimizeEffect);

    // The three values stay in the store, so the empty results that follow can only come from the
    // extension being off.
    dockRunning = false;
    EXPECT_TRUE(QCoro::waitFor(system->dock().availableKeys()).empty());
    EXPECT_EQ(QCoro::waitFor(system->dock().load()), DockConfiguration{});
}

TEST_F(GroupServices, ReadersTakeLenientTextAndDropOtherTypes) {
    prefs->values[{kDashToDock, "show-delay"}] = V::string("0.1");
    // A boolean is no number, so the time reads as unset. With only the delay of 0.1 left, the
    // pair is incomplete and the speed is `system` rather than `fast`.
    prefs->values[{kDashToDock, "animation-time"}] = V::boolean(true);
    prefs->values[{kDashToDock, "show-favorites"}] = V::string("no");
    const std::string nautilus = "gsettings:org.gnome.nautilus.preferences";
    // A number is accepted for a switch: non-zero, here 2, reads as true, and zero reads as false
    // even when it is the -0.0 stored for the animations.
    prefs->values[{nautilus, "always-use-location-entry"}] = V::integer(2);
    prefs->values[{"gsettings:org.gnome.desktop.interface", "enable-animations"}] = V::real(-0.0);
    auto dock = QCoro::waitFor(system->dock().load());
    EXPECT_EQ(dock.autohideDelay, 0.1);
    EXPECT_FALSE(dock.autohideTime);
    EXPECT_EQ(dock.revealSpeed(), DockRevealSpeed::system);
    EXPECT_EQ(dock.staticOnly, true);  // favourites hidden
    auto files = QCoro::waitFor(system->finder().load());
    EXPECT_EQ(files, (FinderConfiguration{std::nullopt, std::nullopt, std::nullopt, true, std::nullopt}));
    auto windows = QCoro::waitFor(system->dialogs().load());
    EXPECT_EQ(windows, (DialogConfiguration{std::nullopt, std::nullopt, std::nullopt, false, std::nullopt}));
}

TEST_F(GroupServices, ASpeedWritesBothTimingsAndSystemResetsThemWithTheOldValuesLedgered) {
    // Only the delay has a value beforehand, so the ledger has to record both kinds of earlier
    // state: a value and an unset key.
    prefs->values[{kDashToDock, "show-delay"}] = V::real(0.25);
    EXPECT_EQ(QCoro::waitFor(system->dock().setRevealSpeed(DockRevealSpeed::instant)), TweakOutcome::applied);
    EXPECT_EQ(prefs->values.at({kDashToDock, "show-delay"}), V::real(0));
    EXPECT_EQ(prefs->values.at({kDashToDock, "animation-time"}), V::real(0));
    EXPECT_EQ(QCoro::waitFor(system->dock().setRevealSpeed(DockRevealSpeed::system)), TweakOutcome::applied);
    // Choosing `system` removes the keys instead of writing default numbers, which leaves the
    // desktop's own defaults in force.
    EXPECT_FALSE(prefs->values.contains({kDashToDock, "show-delay"}));
    EXPECT_FALSE(prefs->values.contains({kDashToDock, "animation-time"}));
    auto entries = system->tweaks().entries();
    ASSERT_EQ(entries.size(), 2u);  // one per key, holding what was there first
    EXPECT_EQ(entries[0].key, "show-delay");
    // The entry still holds 0.25, not the 0 that `instant` wrote in between. Recording again on
    // the second write would lose the value that the user started with.
    EXPECT_EQ(entries[0].previousValue, V::real(0.25));
    EXPECT_EQ(entries[1].key, "animation-time");
    // An entry without a previous value says that the key was unset, so undoing it means removing
    // the key.
    EXPECT_FALSE(entries[1].previousValue);
}

TEST_F(GroupServices, WritesThatDidNotTakeOrHaveNoKeySayNotAppliedAndNothingIsRestarted) {
    // The fake logs a refused write, leaves the value alone and makes the next `synchronize` of
    // that domain fail, which is how the service can learn that the write did not take.
    prefs->refused.insert({kDashToDock, "show-favorites"});
    EXPECT_EQ(QCoro::waitFor(system->dock().write({{"static-only", V::boolean(true)}})), TweakOutcome::notWritten);
    // `no-bouncing` has no row in the key table, which gives `unavailable`. The next case has a
    // row but a value that cannot be converted to seconds, which gives `notWritten`.
    EXPECT_EQ(QCoro::waitFor(system->dock().write({{"no-bouncing", V::boolean(true)}})), TweakOutcome::unavailable);
    EXPECT_EQ(QCoro::waitFor(system->dock().write({{"autohide-delay", V::string("x")}})), TweakOutcome::notWritten);
    EXPECT_EQ(QCoro::waitFor(system->finder().set(FinderKey::quitMenuItem(), V::boolean(true))),
              TweakOutcome::unavailable);
    EXPECT_EQ(QCoro::waitFor(system->dialogs().set(DialogKey::dragAnywhere(), V::boolean(true))),
              TweakOutcome::unavailable);
    EXPECT_EQ(system->finder().relaunchFinder(),
              (PipelineStep{"Restart Files", StepOutcome::skipped("No restart needed.")}));
    // Only the refused write reached the desktop; the unmapped ones and the bad value never did.
    EXPECT_EQ(std::ranges::count(prefs->log, std::string("set ") + kDashToDock + " show-favorites"), 1);
    // Lines for `sync` and `remove` do not start with "set", so they pass this check.
    EXPECT_TRUE(std::ranges::none_of(prefs->log, [](const std::string& line) {
        return line.starts_with("set") && line.find("show-favorites") == std::string::npos;
    }));
}

TEST_F(GroupServices, ASchemaGoneHidesItsRows) {
    // A key listed as missing makes the fake's `hasKey` return false, as when the schema is not
    // installed.
    prefs->missing.insert({"gsettings:org.gnome.nautilus.preferences", "always-use-location-entry"});
    prefs->missing.insert({kDashToDock, "show-delay"});
    // The location entry is the one Finder key with a row on GNOME, so losing it empties the
    // group, while the dock loses just the delay.
    EXPECT_TRUE(QCoro::waitFor(system->finder().availableKeys()).empty());
    EXPECT_EQ(QCoro::waitFor(system->dock().availableKeys()),
              (std::vector<std::string>{"autohide-time-modifier", "static-only"}));
    EXPECT_EQ(QCoro::waitFor(system->dialogs().availableKeys()),
              (std::vector<DialogKey>{DialogKey::windowAnimations()}));
}

TEST(FavouriteTilesTest, OnlyAStringArrayParsesAndItsTextRoundTrips) {
    using Store = FavoriteAppsTileStore;
    // An empty list and no result mean different things: `[]` is a favourites list without
    // entries, while `nullopt` says that the text was not understood and must not be used as a
    // basis for a write. A single element of another type, a missing bracket or trailing text
    // rejects the whole array. The newline that the command prints at the end is allowed.
    const std::pair<const char*, std::optional<std::vector<std::string>>> cases[] = {
        {"['a.desktop', 'b.desktop']\n", std::vector<std::string>{"a.desktop", "b.desktop"}},
        {"@as []\n", std::vector<std::string>{}},
        {"[]", std::vector<std::string>{}},
        {"['it\\'s.desktop', \"q.desktop\"]", std::vector<std::string>{"it's.desktop", "q.desktop"}},
        {"['a.desktop', 5]", std::nullopt},
        {"'a.desktop'", std::nullopt},
        {"['a.desktop'", std::nullopt},
        {"['a.desktop'] x", std::nullopt},
        {"[('a', 'b')]", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, items] : cases) EXPECT_EQ(Store::parseStringArray(text), items) << text;
    // The apostrophe has to be quoted or escaped on the way out, or the text would end the string
    // early when read back.
    const std::vector<std::string> odd{"it's.desktop", "b.desktop"};
    EXPECT_EQ(Store::parseStringArray(Store::stringArrayText(odd)), odd);
    // A bare `[]` does not tell its element type, so the empty list is written with the `@as`
    // annotation for an array of strings.
    EXPECT_EQ(Store::stringArrayText({}), "@as []");
}

TEST(FavouriteTilesTest, TilesMatchByDesktopIdIgnoringCaseElseByTheEntrysPath) {
    const DockTileTarget editor{"org.example.Editor.desktop", "/usr/share/applications/org.example.Editor.desktop"};
    const DockTileTarget noId{std::nullopt, "/home/u/.local/share/applications/my app.desktop"};
    // The id decides when both sides have one: in the second case the path is the same, yet the
    // differing id makes it no match. Without ids the URL is turned into a path first, so
    // `my%20app.desktop/` equals `my app.desktop`, and the scheme's case and a `localhost` host
    // make no difference. A bare file name is no file URL and matches nothing.
    const std::tuple<DockTileRef, DockTileTarget, bool> cases[] = {
        {{"ORG.EXAMPLE.EDITOR.DESKTOP", std::nullopt, std::nullopt}, editor, true},
        {{"other.desktop", "file:///usr/share/applications/org.example.Editor.desktop", std::nullopt}, editor, false},
        {{std::nullopt, "file:///home/u/.local/share/applications/my%20app.desktop/", std::nullopt}, noId, true},
        {{std::nullopt, "FILE://localhost/home/u/.local/share/applications/my%20app.desktop", std::nullopt}, noId, true},
        {{std::nullopt, "my app.desktop", std::nullopt}, noId, false},
        {{"gone.desktop", std::nullopt, std::nullopt}, editor, false},
    };
    for (const auto& [tile, target, matches] : cases)
        EXPECT_EQ(tileMatches(tile, target), matches) << tile.bundleID.value_or("") << tile.urlString.value_or("");
}

TEST(FavouriteTilesTest, FavouritesThatDoNotParseOrCannotBeReadStayUntouched) {
    test::ensureApp();
    auto runner = std::make_shared<FakeCommandRunner>();
    SystemServices system({.commands = runner, .prefs = std::make_shared<FakePreferenceStore>(),
                           .ledgerPath = test::TempFolder() / "ledger.json", .family = DesktopFamily::gnome,
                           .dockRunning = [] { return true; }});
    // The fake runner's answers are set for this exact argument list, so the arguments must be the
    // same as those the favourites store passes.
    const std::vector<std::string> get{"get", "org.gnome.shell", "favorite-apps"};
    const std::vector<DockTileTarget> targets{{"a.desktop", "/nowhere/a.desktop"}};
    // The command succeeds here but its text is not a pure string array; in the second answer the
    // command itself fails. Both must give the same removal result.
    runner->answer("/usr/bin/gsettings", get, {"['a.desktop', 5]\n", "", 0});
    EXPECT_EQ(system.dockTiles()->removeTiles(targets), (DockTileRemoval{1, 0, 0, false}));
    runner->answer("/usr/bin/gsettings", get, {"", "No such schema", 1});
    EXPECT_EQ(system.dockTiles()->removeTiles(targets), (DockTileRemoval{1, 0, 0, false}));
    EXPECT_TRUE(system.dockTiles()->pinnedTiles().empty());
    // Writing back after a failed read would replace the user's favourites with a list made from
    // nothing, so no recorded call may be a `set`.
    for (const auto& call : runner->calls()) EXPECT_NE(call.arguments.front(), "set");
    // Off GNOME the favourites are not read at all.
    SystemServices kde({.commands = runner, .prefs = std::make_shared<FakePreferenceStore>(),
                        .ledgerPath = test::TempFolder() / "ledger.json", .family = DesktopFamily::kde});
    EXPECT_EQ(kde.dockTiles()->removeTiles(targets), (DockTileRemoval{1, 0, 0, false}));
}

}  // namespace
}  // namespace dockFilesWindowsTest
}  // namespace vantry
