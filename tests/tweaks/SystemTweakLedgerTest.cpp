#include "tweaks/SystemTweakLedger.h"

#include "FakePreferenceStore.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

namespace vantry {
namespace systemTweakLedgerTest {
namespace {

using test::FakePreferenceStore;
using test::MemoryLedgerStore;
using V = PreferenceValue;

using test::kKeyboard;

struct LedgerFixture : ::testing::Test {
    std::shared_ptr<FakePreferenceStore> prefs = std::make_shared<FakePreferenceStore>();
    std::shared_ptr<MemoryLedgerStore> file = std::make_shared<MemoryLedgerStore>();
    Date clock = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1};
    SystemTweakLedger ledger{prefs, file, [this] { return clock; }};

    void SetUp() override { Log::clearRecent(); }
};

TEST_F(LedgerFixture, TheFirstChangeKeepsTheValueFromBeforeItAndLaterOnesMoveTheAppliedValue) {
    prefs->values[{kKeyboard, "delay"}] = V::integer(500);
    EXPECT_EQ(ledger.apply({{"delay", V::integer(210)}}, kKeyboard), TweakOutcome::applied);
    const Date first = clock;
    clock += std::chrono::seconds(90);
    EXPECT_EQ(ledger.apply({{"delay", V::integer(300)}}, kKeyboard), TweakOutcome::applied);

    auto entries = ledger.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].previousValue, V::integer(500));
    EXPECT_EQ(entries[0].appliedValue, V::integer(300));
    EXPECT_EQ(entries[0].changedAt, first + std::chrono::seconds(90));
    EXPECT_EQ(file->stored, entries);
    EXPECT_EQ(prefs->values.at({kKeyboard, "delay"}), V::integer(300));
}

TEST_F(LedgerFixture, AnUnsetKeyIsRecordedAbsentAndItsRevertRemovesIt) {
    ASSERT_EQ(ledger.apply({{"repeat", V::boolean(false)}, {"repeat", V::boolean(true)}}, kKeyboard),
              TweakOutcome::applied);
    auto entries = ledger.entries();
    ASSERT_EQ(entries.size(), 1u);  // the key twice in one call is recorded once
    EXPECT_FALSE(entries[0].previousValue);
    EXPECT_EQ(entries[0].appliedValue, V::boolean(true));

    EXPECT_TRUE(ledger.revert(entries[0]));
    EXPECT_FALSE(prefs->values.contains({kKeyboard, "repeat"}));
    EXPECT_EQ(prefs->log.back(), std::string("sync ") + kKeyboard);
    EXPECT_EQ(prefs->log[prefs->log.size() - 2], std::string("remove ") + kKeyboard + " repeat");
    EXPECT_TRUE(ledger.entries().empty());
    EXPECT_TRUE(file->stored.empty());
    bool saidAbsent = false;
    for (const auto& record : Log::recent()) saidAbsent |= record.message.find("repeat to absent") != std::string::npos;
    EXPECT_TRUE(saidAbsent);
}

TEST_F(LedgerFixture, ChoosingTheDefaultRemovesTheKeyAndEqualValuesStillRecord) {
    prefs->values[{kKeyboard, "delay"}] = V::integer(375);
    prefs->values[{kKeyboard, "repeat"}] = V::boolean(true);
    ledger.apply({{"delay", std::nullopt}, {"repeat", V::boolean(true)}}, kKeyboard);
    auto entries = ledger.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].previousValue, V::integer(375));
    EXPECT_FALSE(entries[0].appliedValue);
    EXPECT_FALSE(prefs->values.contains({kKeyboard, "delay"}));
    EXPECT_EQ(entries[1].previousValue, entries[1].appliedValue);

    // Nothing to change still synchronizes and saves.
    const auto saves = file->saves.size();
    ledger.apply({}, kKeyboard);
    EXPECT_EQ(prefs->log.back(), std::string("sync ") + kKeyboard);
    EXPECT_EQ(file->saves.size(), saves + 1);
}

// The old value is on disk before the desktop is asked to change it.
TEST_F(LedgerFixture, ThePreviousValueIsSavedBeforeTheWrite) {
    prefs->values[{kKeyboard, "delay"}] = V::integer(500);
    std::optional<std::vector<PreferenceLedgerEntry>> onDisk;
    prefs->onWrite = [&](const std::string&) { onDisk = file->stored; };
    ledger.apply({{"delay", V::integer(210)}}, kKeyboard);
    ASSERT_TRUE(onDisk);
    ASSERT_EQ(onDisk->size(), 1u);
    EXPECT_EQ(onDisk->front().previousValue, V::integer(500));
}

TEST_F(LedgerFixture, AKeyTheLedgerCannotHoldIsLeftAloneAndARefusedWriteIsNoSuccess) {
    prefs->unrecordable.insert({kKeyboard, "sources"});
    EXPECT_EQ(ledger.apply({{"delay", V::integer(210)}, {"sources", V::string("us")}}, kKeyboard),
              TweakOutcome::refusedUnrecordable);
    EXPECT_TRUE(prefs->log.empty());  // nothing written, not even the other key
    EXPECT_TRUE(ledger.entries().empty());

    prefs->refused.insert({kKeyboard, "delay"});
    EXPECT_EQ(ledger.apply({{"delay", V::integer(210)}}, kKeyboard), TweakOutcome::notWritten);
    // A write that did not land changed nothing, so nothing is there to put back.
    EXPECT_TRUE(ledger.entries().empty());
    EXPECT_TRUE(file->stored.empty());

    // One of two that landed keeps its entry, so what was there can still be put back.
    EXPECT_EQ(ledger.apply({{"delay", V::integer(210)}, {"repeat", V::boolean(false)}}, kKeyboard),
              TweakOutcome::notWritten);
    ASSERT_EQ(ledger.entries().size(), 1u);
    EXPECT_EQ(ledger.entries()[0].key, "repeat");
    EXPECT_EQ(file->stored.size(), 1u);
}

TEST_F(LedgerFixture, RestoreAllGoesNewestFirstAndKeepsWhatFailed) {
    EXPECT_EQ(ledger.restoreAll(), (RestoreCounts{0, 0}));
    EXPECT_TRUE(prefs->log.empty());

    ledger.apply({{"a", V::integer(1)}}, "gsettings:one");
    ledger.apply({{"b", V::integer(2)}}, "gsettings:two");
    ledger.apply({{"c", V::integer(3)}}, "gsettings:three");
    prefs->refused.insert({"gsettings:two", "b"});
    prefs->log.clear();
    EXPECT_EQ(ledger.restoreAll(), (RestoreCounts{2, 1}));
    const std::vector<std::string> order{"remove gsettings:three c", "sync gsettings:three", "remove gsettings:two b",
                                         "sync gsettings:two",       "remove gsettings:one a", "sync gsettings:one"};
    EXPECT_EQ(prefs->log, order);
    auto left = ledger.entries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].sameKey("gsettings:two", "b"));
}

// "a.b" + "c" and "a" + "b.c" share the dotted text but are two keys.
TEST_F(LedgerFixture, EntriesMatchOnTheDomainAndKeyPair) {
    ledger.apply({{"c", V::integer(1)}}, "a.b");
    ledger.apply({{"b.c", V::integer(2)}}, "a");
    auto entries = ledger.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id(), entries[1].id());
    EXPECT_TRUE(ledger.revert(entries[0]));
    auto left = ledger.entries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].domain, "a");

    // An entry no longer listed is still written back.
    prefs->log.clear();
    EXPECT_TRUE(ledger.revert(entries[0]));
    EXPECT_EQ(prefs->log.size(), 2u);
    EXPECT_EQ(ledger.entries().size(), 1u);
}

TEST_F(LedgerFixture, TheFileIsReadOnceAndALoadedLedgerIsNotReplaced) {
    file->stored = {{"gsettings:x", "k", V::integer(1), V::integer(2), clock}};
    EXPECT_FALSE(ledger.isLoaded());
    EXPECT_EQ(ledger.entries().size(), 1u);
    EXPECT_EQ(ledger.entries().size(), 1u);
    EXPECT_EQ(file->loads, 1);
    EXPECT_FALSE(ledger.adopt({}));
    EXPECT_EQ(ledger.entries().size(), 1u);
}

}  // namespace
}  // namespace systemTweakLedgerTest
}  // namespace vantry
