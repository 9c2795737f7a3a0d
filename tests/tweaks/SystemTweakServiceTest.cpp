#include "tweaks/services/SystemServices.h"

#include "FakePreferenceStore.h"
#include "support/TestEnvironment.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace systemTweakServiceTest {
namespace {

using test::FakePreferenceStore;
using test::MemoryLedgerStore;
using V = PreferenceValue;

using test::kKeyboard;

QCoro::Task<TweakOutcome> applyAll(SystemTweakService& service, std::vector<PreferenceChange> changes) {
    co_return co_await service.apply(std::move(changes), kKeyboard);
}

// Two writes of a new key started together: the second waits for the
// first, so the ledger keeps the user's value, not the app's own.
TEST(SystemTweakServiceTest, OverlappingWritesRecordTheValueFromBeforeTheFirst) {
    test::ensureApp();
    auto prefs = std::make_shared<FakePreferenceStore>();
    prefs->values[{kKeyboard, "delay"}] = V::integer(500);
    prefs->writeDelay = std::chrono::milliseconds(30);
    SystemTweakService service(prefs, std::make_shared<MemoryLedgerStore>());
    auto first = applyAll(service, {{"delay", V::integer(210)}});
    auto second = applyAll(service, {{"delay", V::integer(300)}});
    EXPECT_EQ(QCoro::waitFor(first), TweakOutcome::applied);
    EXPECT_EQ(QCoro::waitFor(second), TweakOutcome::applied);
    auto entries = service.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].previousValue, V::integer(500));
    EXPECT_EQ(entries[0].appliedValue, V::integer(300));

    EXPECT_TRUE(QCoro::waitFor(service.revert(entries[0])));
    EXPECT_EQ(prefs->values.at({kKeyboard, "delay"}), V::integer(500));
}

// A KDE key Vantry changed, put back by the desktop writing its file (as
// kwriteconfig5 does, a new file renamed into place): inotify on the config
// folder has it read again within 2 s, the ledger marks it put back by the
// desktop and the pages are told; written again by Vantry, it is Vantry's.
TEST(SystemTweakServiceTest, AKdeKeyPutBackInItsFileIsMarkedPutBack) {
    test::ensureApp();
    test::TempFolder config;
    const std::string domain = "kde:kwinrc#Compositing";
    auto prefs = std::make_shared<FakePreferenceStore>();
    prefs->values[{domain, "AnimationSpeed"}] = V::integer(3);
    SystemTweakService service(prefs, std::make_shared<MemoryLedgerStore>());
    service.watchDesktop(QDBusConnection(QStringLiteral("none")), config.path());
    int told = 0;
    QObject receiver;
    service.followDesktop(&receiver, [&] { ++told; });
    EXPECT_EQ(QCoro::waitFor(service.apply({{"AnimationSpeed", V::integer(0)}}, domain)), TweakOutcome::applied);
    config.write("kwinrc", "[Compositing]\nAnimationSpeed=0\n");
    QTest::qWait(300);
    EXPECT_FALSE(service.entries().at(0).putBackAt) << "Vantry's own value";

    // The desktop sets it back in its file.
    prefs->setValue("AnimationSpeed", V::integer(3), domain);
    const std::string fresh = config.write("kwinrc.new", "[Compositing]\nAnimationSpeed=3\n");
    ASSERT_EQ(std::rename(fresh.c_str(), (config / "kwinrc").c_str()), 0);
    // Marked in the ledger, and the pages told.
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.entries().at(0).putBackAt.has_value() && told >= 1; }, 2'000))
        << told << " times told";
    EXPECT_EQ(service.entries().at(0).appliedValue, V::integer(0)) << "what Vantry wrote is kept to revert";

    EXPECT_EQ(QCoro::waitFor(service.apply({{"AnimationSpeed", V::integer(0)}}, domain)), TweakOutcome::applied);
    EXPECT_FALSE(service.entries().at(0).putBackAt);
}

TEST(SystemTweakServiceTest, HydrateLoadsOnceAndNeverReplacesALoadedLedger) {
    test::ensureApp();
    auto file = std::make_shared<MemoryLedgerStore>();
    file->stored = {{kKeyboard, "delay", V::integer(500), V::integer(210), {}}};
    SystemTweakService service(std::make_shared<FakePreferenceStore>(), file);
    QCoro::waitFor(service.hydrate());
    EXPECT_EQ(file->loads, 1);
    EXPECT_EQ(service.entries().size(), 1u);
    QCoro::waitFor(service.hydrate());
    EXPECT_EQ(file->loads, 1);

    // A ledger an operation loaded first is the one kept.
    auto other = std::make_shared<MemoryLedgerStore>();
    SystemTweakService racing(std::make_shared<FakePreferenceStore>(), other);
    auto applied = applyAll(racing, {{"repeat", V::boolean(true)}});
    QCoro::waitFor(applied);
    QCoro::waitFor(racing.hydrate());
    EXPECT_EQ(racing.entries().size(), 1u);
}

TEST(SystemTweakServiceTest, TheKeyboardServiceSpeaksInTheDesktopsMilliseconds) {
    test::ensureApp();
    auto prefs = std::make_shared<FakePreferenceStore>();
    test::TempFolder folder;
    SystemServices system({.prefs = prefs, .ledgerPath = folder / "ledger.json", .family = DesktopFamily::gnome});
    EXPECT_EQ(&system.keyboard(), &system.keyboard());
    EXPECT_EQ(QCoro::waitFor(system.keyboard().load()), KeyboardConfiguration{});

    prefs->values[{kKeyboard, "delay"}] = V::integer(375);
    prefs->values[{kKeyboard, "repeat-interval"}] = V::integer(30);
    prefs->values[{kKeyboard, "repeat"}] = V::boolean(true);
    EXPECT_EQ(QCoro::waitFor(system.keyboard().load()), (KeyboardConfiguration{false, 375, 30}));

    EXPECT_EQ(QCoro::waitFor(system.keyboard().set(KeyboardKey::initialKeyRepeat(), V::integer(385))),
              TweakOutcome::applied);
    EXPECT_EQ(QCoro::waitFor(system.keyboard().set(KeyboardKey::pressAndHold(), V::boolean(true))),
              TweakOutcome::applied);
    EXPECT_EQ(prefs->values.at({kKeyboard, "delay"}), V::integer(385));
    EXPECT_EQ(prefs->values.at({kKeyboard, "repeat"}), V::boolean(false));
    auto entries = system.tweaks().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "delay");
    EXPECT_EQ(entries[0].previousValue, V::integer(375));  // desktop units
    EXPECT_EQ(entries[1].key, "repeat");

    // A value of the wrong kind is refused, never taken for a reset.
    EXPECT_EQ(QCoro::waitFor(system.keyboard().set(KeyboardKey::keyRepeat(), V::string("fast"))),
              TweakOutcome::notWritten);
    EXPECT_EQ(prefs->values.at({kKeyboard, "repeat-interval"}), V::integer(30));

    prefs->missing.insert({kKeyboard, "repeat"});
    auto keys = QCoro::waitFor(system.keyboard().availableKeys());
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].name, "InitialKeyRepeat");
}

TEST(SystemTweakServiceTest, ADesktopWithoutCounterpartsHasNoKeyboardKeys) {
    test::ensureApp();
    auto prefs = std::make_shared<FakePreferenceStore>();
    prefs->values[{kKeyboard, "delay"}] = V::integer(375);
    test::TempFolder folder;
    SystemServices system({.prefs = prefs, .ledgerPath = folder / "ledger.json", .family = DesktopFamily::kde});
    EXPECT_TRUE(QCoro::waitFor(system.keyboard().availableKeys()).empty());
    EXPECT_EQ(QCoro::waitFor(system.keyboard().load()), KeyboardConfiguration{});
    EXPECT_EQ(QCoro::waitFor(system.keyboard().set(KeyboardKey::initialKeyRepeat(), V::integer(20))),
              TweakOutcome::unavailable);
    EXPECT_TRUE(prefs->log.empty());
}

}  // namespace
}  // namespace systemTweakServiceTest
}  // namespace vantry
