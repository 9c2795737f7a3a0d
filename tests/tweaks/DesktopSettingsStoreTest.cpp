#include "DesktopSession.h"
#include "FakePreferenceStore.h"

#include "tweaks/DesktopSettingsStore.h"

#include "support/FakeCommandRunner.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/SystemTweakLedger.h"
#include "tweaks/services/MappedTweaks.h"
#include "tweaks/services/SystemServices.h"
#include "tweaks/views/KeyboardSettingsPage.h"
#include "model/services/AppServices.h"
#include "support/ViewQueries.h"
#include "ui/views/KitEnvironment.h"

#include <QCoro/QCoroTask>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace vantry {
namespace desktopSettingsStoreTest {
namespace {

using test::FakeCommandRunner;
using test::ScopedEnv;
using test::TempFolder;
using V = PreferenceValue;
using desktopsession::DesktopSession;
using desktopsession::trimmedOutput;

constexpr const char* kSchema = "org.gnome.desktop.peripherals.keyboard";
using test::kKeyboard;

TEST_F(DesktopSession, AStepperChangeReadsBackAndRevertingAnUnsetKeyResetsIt) {
    test::ensureApp();
    SystemServices system({.prefs = store, .ledgerPath = folder / "Vantry/system-ledger.json",
                           .family = DesktopFamily::gnome});
    auto available = QCoro::waitFor(system.keyboard().availableKeys());
    EXPECT_EQ(available.size(), 3u);
    // Nothing of the user's own: the page shows what the desktop uses, its
    // schema's defaults as gsettings reads them.
    auto shown = [&](const char* key) {
        auto row = DesktopTweakKeys::find("NSGlobalDomain", key, DesktopFamily::gnome);
        const std::string text = gsettingsGet(kSchema, std::string(row->desktopKey));
        return DesktopTweakKeys::fromDesktop(*row, DesktopSettingsStore::parseVariant(text, text == "true" || text == "false" ? "b" : "u"));
    };
    const auto defaults = QCoro::waitFor(system.keyboard().load());
    EXPECT_TRUE(defaults.initialKeyRepeat);
    EXPECT_EQ(defaults.initialKeyRepeat ? std::optional(V::integer(*defaults.initialKeyRepeat)) : std::nullopt,
              shown("InitialKeyRepeat"));
    EXPECT_EQ(defaults.pressAndHold ? std::optional(V::boolean(*defaults.pressAndHold)) : std::nullopt,
              shown("ApplePressAndHoldEnabled"));
    const auto forLedger = store->copyValueForLedger("delay", kKeyboard);
    ASSERT_TRUE(forLedger.has_value());
    EXPECT_FALSE(forLedger->has_value());  // still unset for a revert

    // The key's own range: an unsigned 32-bit key with no narrower one.
    EXPECT_EQ(defaults.initialKeyRepeatRange, (IntegerRange{0, 4'294'967'295}));
    EXPECT_EQ(defaults.keyRepeatRange, (IntegerRange{0, 4'294'967'295}));

    auto outcome = QCoro::waitFor(system.keyboard().set(KeyboardKey::initialKeyRepeat(), V::integer(210)));
    EXPECT_EQ(outcome, TweakOutcome::applied);
    EXPECT_EQ(gsettingsGet(kSchema, "delay"), "uint32 210");
    EXPECT_EQ(QCoro::waitFor(system.keyboard().load()).initialKeyRepeat, 210);

    auto entries = system.tweaks().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].domain, kKeyboard);
    EXPECT_EQ(entries[0].key, "delay");
    EXPECT_FALSE(entries[0].previousValue);
    EXPECT_EQ(entries[0].appliedValue, V::integer(210));

    EXPECT_TRUE(QCoro::waitFor(system.tweaks().revert(entries[0])));
    EXPECT_EQ(dconfRead("delay"), "");  // reset, not pinned to the default
    EXPECT_EQ(gsettingsGet(kSchema, "delay"), "uint32 500");
}

TEST_F(DesktopSession, AUsersOwnValueIsWhatARevertWritesBack) {
    test::ensureApp();
    ASSERT_TRUE(runCommand("/usr/bin/gsettings", {"set", kSchema, "repeat-interval", "uint32 45"}).succeeded());
    ASSERT_TRUE(runCommand("/usr/bin/gsettings", {"set", kSchema, "repeat", "false"}).succeeded());
    SystemServices system({.prefs = store, .ledgerPath = folder / "ledger.json", .family = DesktopFamily::gnome});
    auto before = QCoro::waitFor(system.keyboard().load());
    EXPECT_EQ(before.keyRepeat, 45);
    EXPECT_EQ(before.pressAndHold, true);  // repeat off: the switch shows off

    QCoro::waitFor(system.keyboard().set(KeyboardKey::keyRepeat(), V::integer(15)));
    QCoro::waitFor(system.keyboard().set(KeyboardKey::pressAndHold(), V::boolean(false)));
    EXPECT_EQ(gsettingsGet(kSchema, "repeat-interval"), "uint32 15");
    EXPECT_EQ(gsettingsGet(kSchema, "repeat"), "true");

    auto counts = QCoro::waitFor(system.tweaks().restoreAll());
    EXPECT_EQ(counts, (RestoreCounts{2, 0}));
    EXPECT_EQ(dconfRead("repeat-interval"), "uint32 45");
    EXPECT_EQ(dconfRead("repeat"), "false");
}

TEST_F(DesktopSession, AValueTheLedgerCannotHoldIsNeverWrittenOver) {
    const std::string sources = "[('xkb', 'us')]";
    ASSERT_TRUE(runCommand("/usr/bin/gsettings", {"set", "org.gnome.desktop.input-sources", "sources", sources}).succeeded());
    SystemTweakLedger ledger(store, std::make_shared<FileSystemLedgerStore>(folder / "ledger.json"));
    EXPECT_EQ(ledger.apply({{"sources", V::string("x")}}, "gsettings:org.gnome.desktop.input-sources"),
              TweakOutcome::refusedUnrecordable);
    EXPECT_EQ(gsettingsGet("org.gnome.desktop.input-sources", "sources"), sources);
    EXPECT_TRUE(ledger.entries().empty());
}

TEST_F(DesktopSession, RefusedWritesAndMissingKeysAreReportedNotTakenForSuccess) {
    // A value of another type than the key's.
    store->setValue("delay", V::boolean(true), kKeyboard);
    EXPECT_FALSE(store->synchronize(kKeyboard));
    // Out of the key's range: gsettings itself refuses it.
    store->setValue("delay", V::integer(-5), kKeyboard);
    EXPECT_FALSE(store->synchronize(kKeyboard));
    EXPECT_TRUE(store->synchronize(kKeyboard));  // reported once
    EXPECT_EQ(dconfRead("delay"), "");

    const std::string missing = "gsettings:org.example.vantry.none";
    EXPECT_FALSE(store->hasKey("delay", missing));
    EXPECT_FALSE(store->copyValue("delay", missing));
    store->setValue("delay", V::integer(1), missing);
    EXPECT_FALSE(store->synchronize(missing));
    EXPECT_TRUE(store->hasKey("delay", kKeyboard));
    EXPECT_FALSE(store->hasKey("no-such-key", kKeyboard));
}

// A system profile that locks the key (a dconf file database with a lock,
// as an administrator's /etc/dconf does): the write is refused as locked,
// said in the desktop's own key name, and the ledger keeps nothing.
TEST_F(DesktopSession, AKeyTheSystemLocksIsSaidLockedAndLeavesNoEntry) {
    test::ensureApp();
    folder.write("locks/db.d/00-keyboard", "[org/gnome/desktop/peripherals/keyboard]\ndelay=uint32 400\n");
    folder.write("locks/db.d/locks/keyboard", "/org/gnome/desktop/peripherals/keyboard/delay\n");
    const std::string database = folder / "locks/locked.db";
    if (!runCommand("/usr/bin/dconf", {"compile", database, folder / "locks/db.d"}).succeeded())
        GTEST_SKIP() << "dconf cannot compile a database here";
    const std::string profile = folder.write("locks/profile", "user-db:user\nfile-db:" + database + "\n");
    ScopedEnv locked("DCONF_PROFILE", profile);
    ASSERT_EQ(gsettingsGet(kSchema, "delay"), "uint32 400");

    SystemServices system({.prefs = store, .ledgerPath = folder / "ledger.json", .family = DesktopFamily::gnome});
    EXPECT_EQ(QCoro::waitFor(system.keyboard().set(KeyboardKey::initialKeyRepeat(), V::integer(210))),
              TweakOutcome::locked);
    EXPECT_EQ(gsettingsGet(kSchema, "delay"), "uint32 400");
    EXPECT_TRUE(system.tweaks().entries().empty());
    EXPECT_EQ(tweakFailureMessage(TweakOutcome::locked,
                                  DesktopTweakKeys::nameOnScreen(KeyboardKey::kDomain, KeyboardKey::initialKeyRepeat().name)),
              "Couldn't change delay — it is locked by the system's settings.");
    // A key left unlocked beside it still takes its change.
    EXPECT_EQ(QCoro::waitFor(system.keyboard().set(KeyboardKey::keyRepeat(), V::integer(15))), TweakOutcome::applied);
    EXPECT_EQ(gsettingsGet(kSchema, "repeat-interval"), "uint32 15");
}

TEST_F(DesktopSession, StoredTextOfAnotherTypeReadsAsAbsent) {
    ASSERT_TRUE(runCommand("/usr/bin/dconf", {"write", "/org/gnome/desktop/peripherals/keyboard/delay", "'abc'"}).succeeded());
    // The desktop passes over it too: what shows is what it uses, its default.
    const auto forLedger = store->copyValueForLedger("delay", kKeyboard);
    ASSERT_TRUE(forLedger.has_value());
    EXPECT_FALSE(forLedger->has_value());
    EXPECT_EQ(store->copyValue("delay", kKeyboard), DesktopSettingsStore::parseVariant(gsettingsGet(kSchema, "delay"), "u"));
    ASSERT_TRUE(runCommand("/usr/bin/dconf", {"write", "/org/gnome/desktop/peripherals/keyboard/delay", "uint32 300"}).succeeded());
    EXPECT_EQ(store->copyValue("delay", kKeyboard), V::integer(300));
}

// The desktop's default delay shows as it is, 500 ms; "+" writes 510 and
// the ledger puts the key back unset, so the default holds again.
TEST_F(DesktopSession, TheKeyboardPageShowsTheDesktopsDefaultAndStepsTenMilliseconds) {
    test::ensureApp();
    SystemServices system({.prefs = store, .ledgerPath = folder / "page-ledger.json", .family = DesktopFamily::gnome});
    AppServices services;
    services.systemTweaks = &system.tweaks();
    services.keyboardSettings = &system.keyboard();
    auto page = std::make_unique<KeyboardSettingsPage>([](const std::string&, ToastStyle, std::optional<std::string>) {});
    KitEnvironment::setOverrides(page.get(), EnvironmentOverrides{.services = &services});
    page->resize(900, 700);
    page->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->configuration().initialKeyRepeat.has_value(); }, 10'000));
    ASSERT_TRUE(page->group()->stepper("InitialKeyRepeat"));
    EXPECT_EQ(page->group()->stepper("InitialKeyRepeat")->title->text(), "Delay until repeat: 500 ms");
    EXPECT_EQ(page->group()->stepper("KeyRepeat")->title->text(), "Repeat rate: 30 ms");

    test::click(page->group()->stepper("InitialKeyRepeat")->increase);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page->inFlight() == 0 && page->configuration().initialKeyRepeat == 510; }, 10'000));
    EXPECT_EQ(gsettingsGet(kSchema, "delay"), "uint32 510");
    EXPECT_EQ(page->group()->stepper("InitialKeyRepeat")->title->text(), "Delay until repeat: 510 ms");
    const auto entries = system.tweaks().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].previousValue, std::nullopt);
    EXPECT_EQ(entries[0].appliedValue, V::integer(510));

    EXPECT_EQ(QCoro::waitFor(system.tweaks().restoreAll()), (RestoreCounts{1, 0}));
    EXPECT_EQ(dconfRead("delay"), "");
    EXPECT_EQ(gsettingsGet(kSchema, "delay"), "uint32 500");
}

// Hidden files on GTK 3's schema alone (Debian 12 has no GTK 4 one), on
// GTK 4's alone and on both: the setting is there when either is, a switch
// writes each one present, and the ledger puts each back as it was.
TEST_F(DesktopSession, HiddenFilesFollowWhicheverGtkSchemasTheDesktopHas) {
    test::ensureApp();
    if (QStandardPaths::findExecutable("glib-compile-schemas").isEmpty())
        GTEST_SKIP() << "glib-compile-schemas is not installed";
    const std::string gtk3 = "org.gtk.Settings.FileChooser";
    const std::string gtk4 = "org.gtk.gtk4.Settings.FileChooser";
    const std::map<std::string, std::string> paths{{gtk3, "/org/gtk/settings/file-chooser/show-hidden"},
                                                   {gtk4, "/org/gtk/gtk4/settings/file-chooser/show-hidden"}};
    const struct {
        const char* name;
        std::vector<std::string> schemas;  // in the table's order
    } cases[] = {
        {"GTK 3 only", {gtk3}},
        {"GTK 4 only", {gtk4}},
        {"both", {gtk4, gtk3}},
        {"neither", {}},
    };
    // Only the fixture's schemas: the system's own are out of sight.
    const std::string noData = folder.mkdir("no-data");
    ScopedEnv dataDirs("XDG_DATA_DIRS", noData);
    ScopedEnv dataHome("XDG_DATA_HOME", noData);
    const auto mapped = [](PreferenceDomainWriting& prefs) {
        return std::pair(hasMappedKey(prefs, "com.apple.finder", "AppleShowAllFiles", DesktopFamily::gnome),
                         readMappedKey(prefs, "com.apple.finder", "AppleShowAllFiles", DesktopFamily::gnome));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string schemas = folder.mkdir(std::string("schemas/") + c.name);
        for (const auto& schema : c.schemas) {
            std::filesystem::copy_file(VANTRY_TEST_DATA_DIR "/tweaks/gtk-schemas/" + schema + ".gschema.xml",
                                       schemas + "/" + schema + ".gschema.xml");
        }
        if (!c.schemas.empty()) {
            ASSERT_TRUE(runCommand("/usr/bin/glib-compile-schemas", {"--strict", schemas}).succeeded());
        }
        ScopedEnv schemaDir("GSETTINGS_SCHEMA_DIR", schemas);
        // The user's own GTK 3 choice, which the ledger must put back as it was.
        const bool hasGtk3 = std::ranges::find(c.schemas, gtk3) != c.schemas.end();
        if (hasGtk3) {
            ASSERT_TRUE(runCommand("/usr/bin/gsettings", {"set", gtk3, "show-hidden", "false"}).succeeded());
        }
        SystemServices system({.prefs = std::make_shared<DesktopSettingsStore>(systemCommandRunner()),
                               .ledgerPath = folder / (std::string(c.name) + ".json"),
                               .family = DesktopFamily::gnome});

        EXPECT_EQ(QCoro::waitFor(system.tweaks().perform(mapped)).first, !c.schemas.empty());
        const TweakOutcome outcome =
            QCoro::waitFor(writeMappedKeys(system.tweaks(), "com.apple.finder", {{"AppleShowAllFiles", V::boolean(true)}},
                                           DesktopFamily::gnome, Log("system-tweaks")));
        EXPECT_EQ(outcome, c.schemas.empty() ? TweakOutcome::unavailable : TweakOutcome::applied);
        for (const auto& schema : c.schemas) EXPECT_EQ(gsettingsGet(schema, "show-hidden"), "true") << schema;
        EXPECT_EQ(QCoro::waitFor(system.tweaks().perform(mapped)).second,
                  c.schemas.empty() ? std::nullopt : std::optional(V::boolean(true)));

        const auto entries = system.tweaks().entries();
        ASSERT_EQ(entries.size(), c.schemas.size());
        for (std::size_t index = 0; index < entries.size(); ++index)
            EXPECT_EQ(entries[index].domain, "gsettings:" + c.schemas[index]);
        EXPECT_EQ(QCoro::waitFor(system.tweaks().restoreAll()), (RestoreCounts{static_cast<int>(c.schemas.size()), 0}));
        for (const auto& schema : c.schemas) {
            const std::string stored = trimmedOutput(runCommand("/usr/bin/dconf", {"read", paths.at(schema)}));
            EXPECT_EQ(stored, schema == gtk3 ? "false" : "") << schema;
        }
    }
}

// Runs everything through the real runner but one tool, which cannot start
// (as a dconf that is not there, or that a mount hides).
class RunnerWithout final : public CommandRunner {
public:
    explicit RunnerWithout(std::string tool) : tool_(std::move(tool)) {}
    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double> timeoutSeconds) override {
        if (executable == tool_) return {"", executable + ": not found", -1};
        return runCommand(executable, arguments, timeoutSeconds);
    }

private:
    std::string tool_;
};

TEST_F(DesktopSession, AWriteIsAppliedOnlyWhenTheDesktopReadsItBack) {
    ASSERT_TRUE(runCommand("/usr/bin/gsettings", {"set", kSchema, "repeat", "false"}).succeeded());
    struct Case {
        const char* what;
        std::function<void()> before;  // breaks something before the write
        std::shared_ptr<PreferenceDomainWriting> prefs;
        TweakOutcome outcome;
        std::string repeatAfter;       // what dconf holds afterwards
        bool ledgered;
    };
    const std::vector<Case> cases{
        // The old value cannot be read, so it is never written over (nor
        // recorded as unset, which a restore would turn into the default).
        {"dconf cannot run", [] {}, std::make_shared<DesktopSettingsStore>(std::make_shared<RunnerWithout>("/usr/bin/dconf")),
         TweakOutcome::refusedUnreadable, "false", false},
        // gsettings exits 0 while its commit fails: the key read back as it
        // was tells.
        {"the session bus is gone",
         [this] {
             busAddress.reset();
             bus.reset();
             busAddress = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS",
                                                      "unix:path=" + folder / "no-bus");
         },
         store, TweakOutcome::unchanged, "false", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        SystemTweakLedger ledger(c.prefs, std::make_shared<FileSystemLedgerStore>(folder / (std::string(c.what) + ".json")));
        EXPECT_EQ(ledger.apply({{"repeat", V::boolean(true)}}, kKeyboard), c.outcome);
        EXPECT_EQ(dconfRead("repeat"), c.repeatAfter);
        EXPECT_EQ(!ledger.entries().empty(), c.ledgered);
    }
}

// The same session with the dock extension's, the file manager's and the
// shell's schemas compiled from the test data, as Debian ships none of them.
struct FixtureSchemaSession : DesktopSession {
    std::unique_ptr<ScopedEnv> schemaDir;

    void SetUp() override {
        DesktopSession::SetUp();
        if (IsSkipped()) return;
        if (QStandardPaths::findExecutable("glib-compile-schemas").isEmpty())
            GTEST_SKIP() << "glib-compile-schemas is not installed";
        const std::string schemas = folder.mkdir("schemas");
        ASSERT_TRUE(runCommand("/usr/bin/glib-compile-schemas",
                               {"--strict", "--targetdir=" + schemas, VANTRY_TEST_DATA_DIR "/tweaks/schemas"})
                        .succeeded());
        schemaDir = std::make_unique<ScopedEnv>("GSETTINGS_SCHEMA_DIR", schemas);
    }
    void TearDown() override {
        DesktopSession::TearDown();
        schemaDir.reset();
    }
    std::unique_ptr<SystemServices> services(std::optional<DesktopFamily> family = DesktopFamily::gnome) {
        return std::make_unique<SystemServices>(SystemServices::Parts{.prefs = store,
                                                                      .ledgerPath = folder / "ledger.json",
                                                                      .family = family,
                                                                      .dockRunning = [] { return true; }});
    }
    std::string read(const std::string& path) { return trimmedOutput(runCommand("/usr/bin/dconf", {"read", path})); }
};

constexpr const char* kDockSchema = "org.gnome.shell.extensions.dash-to-dock";

TEST_F(FixtureSchemaSession, DockTimingsAndFavouritesReadBackAndRevertToTheUsersOwn) {
    test::ensureApp();
    ASSERT_TRUE(runCommand("/usr/bin/gsettings", {"set", kDockSchema, "show-delay", "0.4"}).succeeded());
    auto system = services();
    EXPECT_EQ(QCoro::waitFor(system->dock().availableKeys()),
              (std::vector<std::string>{"autohide-delay", "autohide-time-modifier", "static-only"}));
    EXPECT_EQ(QCoro::waitFor(system->dock().setRevealSpeed(DockRevealSpeed::fast)), TweakOutcome::applied);
    EXPECT_EQ(QCoro::waitFor(system->dock().write({{"static-only", V::boolean(true)}})), TweakOutcome::applied);
    auto shown = QCoro::waitFor(system->dock().load());
    EXPECT_EQ(shown.revealSpeed(), DockRevealSpeed::fast);
    EXPECT_EQ(shown.staticOnly, true);
    EXPECT_EQ(gsettingsGet(kDockSchema, "show-favorites"), "false");

    EXPECT_EQ(QCoro::waitFor(system->tweaks().restoreAll()), (RestoreCounts{3, 0}));
    EXPECT_EQ(read("/org/gnome/shell/extensions/dash-to-dock/show-delay"), "0.40000000000000002");
    EXPECT_EQ(read("/org/gnome/shell/extensions/dash-to-dock/animation-time"), "");  // was unset: reset
    EXPECT_EQ(read("/org/gnome/shell/extensions/dash-to-dock/show-favorites"), "");
}

TEST_F(FixtureSchemaSession, TheFullPathAndAnimationsWriteFilesAndTheDesktopsKeys) {
    test::ensureApp();
    auto system = services();
    EXPECT_EQ(QCoro::waitFor(system->finder().availableKeys()), (std::vector<FinderKey>{FinderKey::posixPathInTitle()}));
    EXPECT_EQ(QCoro::waitFor(system->dialogs().availableKeys()),
              (std::vector<DialogKey>{DialogKey::windowAnimations()}));
    EXPECT_EQ(QCoro::waitFor(system->finder().set(FinderKey::posixPathInTitle(), V::boolean(true))),
              TweakOutcome::applied);
    EXPECT_EQ(QCoro::waitFor(system->dialogs().set(DialogKey::windowAnimations(), V::boolean(false))),
              TweakOutcome::applied);
    EXPECT_EQ(gsettingsGet("org.gnome.nautilus.preferences", "always-use-location-entry"), "true");
    EXPECT_EQ(gsettingsGet("org.gnome.desktop.interface", "enable-animations"), "false");
    EXPECT_EQ(QCoro::waitFor(system->finder().load()).posixPathInTitle, true);
    EXPECT_EQ(QCoro::waitFor(system->dialogs().load()).windowAnimations, false);

    auto entries = system->tweaks().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].domain, "gsettings:org.gnome.desktop.interface");
    EXPECT_TRUE(QCoro::waitFor(system->tweaks().revert(entries[1])));
    EXPECT_EQ(read("/org/gnome/desktop/interface/enable-animations"), "");
    EXPECT_EQ(gsettingsGet("org.gnome.desktop.interface", "enable-animations"), "true");
    // A schema gone since the page was loaded: its row goes and a write is refused.
    schemaDir.reset();
    EXPECT_TRUE(QCoro::waitFor(system->finder().availableKeys()).empty());
    EXPECT_NE(QCoro::waitFor(system->finder().set(FinderKey::posixPathInTitle(), V::boolean(false))),
              TweakOutcome::applied);
}

TEST_F(FixtureSchemaSession, RemovingTilesRewritesTheFavouritesOnceAndVerifiesThem) {
    test::ensureApp();
    const std::string favourites =
        "['org.gnome.Nautilus.desktop', 'Org.Example.Editor.desktop', 'my app.desktop', 'firefox-esr.desktop']";
    ASSERT_TRUE(runCommand("/usr/bin/gsettings", {"set", "org.gnome.shell", "favorite-apps", favourites}).succeeded());
    const std::string entry = folder.write("apps/my app.desktop", "[Desktop Entry]\nType=Application\n");
    auto system = services();
    FavoriteAppsTileStore tiles(systemCommandRunner(), system->tweaks(), [&](const std::string& id) {
        return id == "my app.desktop" ? std::optional(entry) : std::nullopt;
    });
    auto pinned = tiles.pinnedTiles();
    ASSERT_EQ(pinned.size(), 4u);
    EXPECT_EQ(pinned[2].urlString, "file://" + std::string(QUrl::toPercentEncoding(QString::fromStdString(entry), "/")));

    const std::vector<DockTileTarget> targets{
        {"org.example.editor.desktop", "/usr/share/applications/org.example.editor.desktop"},
        {std::nullopt, entry},
        {"gone.desktop", "/usr/share/applications/gone.desktop"},
    };
    EXPECT_EQ(tiles.removeTiles(targets), (DockTileRemoval{3, 2, 2, false}));
    EXPECT_EQ(gsettingsGet("org.gnome.shell", "favorite-apps"), "['org.gnome.Nautilus.desktop', 'firefox-esr.desktop']");
    // Outside the ledger: nothing to put back from there.
    EXPECT_TRUE(system->tweaks().entries().empty());
    EXPECT_EQ(tiles.removeTiles({targets[2]}), (DockTileRemoval{1, 0, 0, false}));
}

TEST(DesktopSettingsStoreTest, ARangeIsTheDeclaredOneOrTheTypesBounds) {
    const std::pair<const char*, std::optional<IntegerRange>> cases[] = {
        {"type u\n", IntegerRange{0, 4'294'967'295}},
        {"range u 100 2000\n", IntegerRange{100, 2000}},
        {"range i -5 5", IntegerRange{-5, 5}},
        {"type y", IntegerRange{0, 255}},
        {"type t", IntegerRange{0, std::numeric_limits<std::int64_t>::max()}},
        {"type b", std::nullopt},
        {"type d", std::nullopt},
        {"enum\n'light'\n'dark'\n", std::nullopt},
        {"range u 2000 100", std::nullopt},
        {"range u 100", std::nullopt},
        {"range u 100 2000 7", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, range] : cases) EXPECT_EQ(DesktopSettingsStore::parseRange(text), range) << text;
}

TEST(DesktopSettingsStoreTest, VariantTextFollowsTheKeysType) {
    const std::tuple<V, const char*, std::optional<std::string>> cases[] = {
        {V::boolean(true), "b", "true"},
        {V::integer(210), "u", "uint32 210"},
        {V::integer(-5), "i", "int32 -5"},
        {V::real(0.5), "d", "double 0.5"},
        {V::real(-1), "d", "double -1.0"},
        {V::integer(2), "d", "double 2.0"},
        {V::string("it's"), "s", "'it\\'s'"},
        {V::string("prefer-dark"), "enum", "'prefer-dark'"},
        {V::integer(1), "b", std::nullopt},
        {V::boolean(true), "u", std::nullopt},
        {V::string("x"), "as", std::nullopt},
    };
    for (const auto& [value, type, text] : cases) EXPECT_EQ(DesktopSettingsStore::variantText(value, type), text) << type;
}

TEST(DesktopSettingsStoreTest, StoredTextParsesOnlyAsTheKeysType) {
    const std::tuple<const char*, const char*, std::optional<V>> cases[] = {
        {"uint32 500", "u", V::integer(500)},
        {"500", "u", V::integer(500)},
        {"int32 -5", "i", V::integer(-5)},
        {"byte 0x10", "y", V::integer(16)},
        {"true", "b", V::boolean(true)},
        {"1", "b", std::nullopt},
        {"2.0", "d", V::real(2.0)},
        {"'it\\'s \\u00e9'", "s", V::string("it's é")},
        {"\"plain\"", "s", V::string("plain")},
        {"'prefer-dark'", "enum", V::string("prefer-dark")},
        {"'abc'", "u", std::nullopt},
        {"uint32 5x", "u", std::nullopt},
        {"abc", "s", std::nullopt},
        {"'unterminated", "s", std::nullopt},
        {"[('xkb', 'us')]", "a(ss)", std::nullopt},
    };
    for (const auto& [text, type, value] : cases) EXPECT_EQ(DesktopSettingsStore::parseVariant(text, type), value) << text;
    EXPECT_FALSE(DesktopSettingsStore::recordableType("a(ss)"));
    EXPECT_FALSE(DesktopSettingsStore::recordableType("flags"));
    EXPECT_TRUE(DesktopSettingsStore::recordableType("x"));
}

TEST(DesktopSettingsStoreTest, KdeKeysGoThroughItsConfigToolsAsText) {
    auto runner = std::make_shared<FakeCommandRunner>();
    DesktopSettingsStore store(runner);
    const std::string domain = "kde:kcminputrc#Keyboard";
    auto read = [](const std::string& key) {
        return std::vector<std::string>{"--file", "kcminputrc", "--group", "Keyboard", "--key", key, "--default",
                                        "\x1fvantry-unset\x1f"};
    };
    runner->answer("/usr/bin/kreadconfig5", read("RepeatDelay"), {"600\n", "", 0});
    runner->answer("/usr/bin/kreadconfig5", read("RepeatRate"), {"\x1fvantry-unset\x1f\n", "", 0});
    EXPECT_EQ(store.copyValue("RepeatDelay", domain), V::string("600"));
    EXPECT_FALSE(store.copyValue("RepeatRate", domain));  // unset
    EXPECT_TRUE(store.hasKey("RepeatDelay", domain));

    runner->answerAny("/usr/bin/kwriteconfig5", {"", "", 0});
    // A write that says yes but reads back the old value did not land.
    store.setValue("RepeatDelay", V::integer(-1), domain);
    EXPECT_FALSE(store.synchronize(domain));
    // The config file now holds what was written.
    runner->answer("/usr/bin/kreadconfig5", read("RepeatDelay"), {"-1\n", "", 0});
    store.setValue("RepeatDelay", V::integer(-1), domain);
    store.setValue("RepeatRate", std::nullopt, domain);
    EXPECT_TRUE(store.synchronize(domain));
    std::vector<std::vector<std::string>> writes;
    for (const auto& call : runner->calls())
        if (call.executable == "/usr/bin/kwriteconfig5") writes.push_back(call.arguments);
    ASSERT_GE(writes.size(), 2u);
    const std::vector<std::string> write{"--file", "kcminputrc", "--group", "Keyboard", "--key", "RepeatDelay", "--", "-1"};
    const std::vector<std::string> remove{"--file", "kcminputrc", "--group", "Keyboard", "--key", "RepeatRate", "--delete"};
    EXPECT_EQ(writes[writes.size() - 2], write);
    EXPECT_EQ(writes.back(), remove);
    // Each write was read back.
    EXPECT_EQ(runner->calls().back().executable, "/usr/bin/kreadconfig5");

    runner->answerAny("/usr/bin/kwriteconfig5", {"", "cannot write", 1});
    store.setValue("RepeatDelay", V::integer(300), domain);
    EXPECT_FALSE(store.synchronize(domain));
    // Without the tools there is no key, and a domain of another form has none either.
    DesktopSettingsStore bare(std::make_shared<FakeCommandRunner>());
    EXPECT_FALSE(bare.hasKey("RepeatDelay", domain));
    EXPECT_FALSE(bare.copyValue("RepeatDelay", domain));
    EXPECT_FALSE(bare.hasKey("delay", "NSGlobalDomain"));
}

}  // namespace
}  // namespace desktopSettingsStoreTest
}  // namespace vantry
