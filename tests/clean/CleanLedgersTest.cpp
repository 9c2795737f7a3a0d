#include "clean/CleanKeepList.h"
#include "clean/CleanLedgerStore.h"
#include "platform/Log.h"
#include "platform/PreferenceDomain.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <string>
#include <thread>

namespace vantry {
namespace cleanLedgersTest {
namespace {

using namespace std::chrono;

TEST(CleanKeepListTest, TrimTrailingSlashes) {
    const std::pair<std::string, std::string> cases[] = {
        {"/", "/"}, {"//", "/"}, {"/Users/me/Music/", "/Users/me/Music"}, {"a//", "a"}, {"", ""}, {"/a", "/a"}};
    for (const auto& [given, expected] : cases) EXPECT_EQ(trimTrailingSlashes(given), expected) << given;
}

TEST(CleanKeepListTest, InsertKeepsOnlyAbsolutePathsAndCoversWhatIsBelow) {
    CleanKeepList list;
    using I = CleanKeepList::Insertion;
    EXPECT_EQ(list.insert("/Users/me/Movies/"), I::kept);
    EXPECT_EQ(list.sortedPaths(), std::vector<std::string>{"/Users/me/Movies"});
    for (const char* ignored : {"~/Movies", "Movies", "/", ""}) EXPECT_EQ(list.insert(ignored), I::notAnAbsolutePath);
    EXPECT_EQ(list.insert("/Users/me/Movies"), I::alreadyKept);
    EXPECT_EQ(list.count(), 1u);

    list.insert("/Users/me/Projects");
    for (const char* kept : {"/Users/me/Projects", "/Users/me/Projects/", "/Users/me/Projects/app/build"}) {
        EXPECT_TRUE(list.contains(kept)) << kept;
    }
    for (const char* free : {"/Users/me/Projects-old", "/Users/me", "/users/me/projects"}) {
        EXPECT_FALSE(list.contains(free)) << free;
    }
    EXPECT_FALSE(list.remove("/Users/me/Projects/app"));
    EXPECT_TRUE(list.contains("/Users/me/Projects/app"));
    EXPECT_TRUE(list.remove("/Users/me/Projects/"));
    EXPECT_FALSE(list.contains("/Users/me/Projects/app"));
}

// Removing a folder whole takes what the user kept inside it.
TEST(CleanKeepListTest, AFolderHoldingAKeptPathIsGuardedAsWellAsWhatIsKept) {
    const auto list = CleanKeepList::withPaths({"/home/ann/.cache/app/profile", "/home/ann/Music"});
    const std::pair<const char*, bool> cases[] = {
        {"/home/ann/.cache/app", true},         {"/home/ann/.cache/app/", true},
        {"/home/ann/.cache", true},             {"/", true},
        {"/home/ann/.cache/app/profile", true}, {"/home/ann/.cache/app/profile/x", true},
        {"/home/ann/Music/a.mp3", true},        {"/home/ann/.cache/app/profile-old", false},
        {"/home/ann/.cache/ap", false},         {"/home/ann/.cache/app/other", false},
        {"/home/ann/.cache/other", false},      {"/home/ann/Mus", false},
    };
    for (const auto& [path, guarded] : cases) EXPECT_EQ(list.guards(path), guarded) << path;
    EXPECT_FALSE(CleanKeepList{}.guards("/"));
}

TEST(CleanKeepListTest, AtTheCapANewPathIsRefusedAndNothingKeptIsDropped) {
    CleanKeepList list;
    for (std::size_t index = 0; index < CleanKeepList::kCapacity; ++index) {
        ASSERT_EQ(list.insert("/k/" + std::to_string(index)), CleanKeepList::Insertion::kept);
    }
    EXPECT_EQ(list.insert("/k/new"), CleanKeepList::Insertion::full);
    EXPECT_EQ(list.insert("/k/7"), CleanKeepList::Insertion::alreadyKept);
    EXPECT_EQ(list.count(), CleanKeepList::kCapacity);
    EXPECT_TRUE(list.contains("/k/0"));
    EXPECT_FALSE(list.contains("/k/new"));
    EXPECT_FALSE(keepListFullMessage().empty());
}

TEST(CleanKeepListTest, JSONNeedsThePathsKey) {
    auto list = CleanKeepList::withPaths({"/a/", "/b"});
    EXPECT_EQ(list.sortedPaths(), (std::vector<std::string>{"/a", "/b"}));
    auto decoded = CleanKeepList::fromJSON(list.toJSON());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, list);
    EXPECT_FALSE(CleanKeepList::fromJSON(nlohmann::json::object()));
    EXPECT_FALSE(CleanKeepList::fromJSON(nlohmann::json{{"paths", {1, 2}}}));
    EXPECT_TRUE(CleanKeepList::fromJSON(nlohmann::json{{"paths", nlohmann::json::array()}, {"other", 1}}));
}

// A store over a defaults domain of its own.
class CleanLedgerStoreTest : public ::testing::Test {
protected:
    CleanLedgerStoreTest()
        : domain(std::make_shared<PreferenceDomain>("com.dunmarrow.vantry.ledgertest." + std::to_string(++serial))),
          store(domain, [] { return std::int64_t{494'384'795'648}; }) {
        domain->removeAll();
        Log::clearRecent();
    }

    void storeText(const std::string& key, const std::string& text) {
        domain->set(key, PropertyValue(PropertyValue::Data(text.begin(), text.end())));
    }
    std::optional<std::string> storedText(const std::string& key) const {
        auto value = domain->object(key);
        if (!value || !value->asData()) return std::nullopt;
        return std::string(value->asData()->begin(), value->asData()->end());
    }
    static bool logged(const std::string& message) {
        for (const auto& record : Log::recent()) {
            if (record.message == message) return true;
        }
        return false;
    }
    static CleanRecord record(int seconds, std::int64_t bytes = 1) {
        CleanRecord made;
        made.id = UUID::random();
        made.finishedAt = Date(std::chrono::seconds(1'700'000'000 + seconds));
        made.bytesRemoved = bytes;
        return made;
    }

    static inline int serial = 0;
    std::shared_ptr<PreferenceDomain> domain;
    CleanLedgerStore store;
};

TEST_F(CleanLedgerStoreTest, NothingStoredLoadsEmptyLedgersAndTheCapacity) {
    auto ledgers = store.load();
    EXPECT_TRUE(ledgers.keep.isEmpty());
    EXPECT_TRUE(ledgers.history.records.empty());
    EXPECT_EQ(ledgers.plunge, SmartPlungeLedger{});
    EXPECT_EQ(ledgers.diskCapacityBytes, 494'384'795'648);
    EXPECT_GT(CleanLedgerStore::homeVolumeCapacity(), 0);
}

TEST_F(CleanLedgerStoreTest, KeepingReadsWhatIsStoredSoTwoWritersKeepBoth) {
    // Two owners of in-memory lists (the clean and the disk pages) each keep a
    // path; each change starts from what is stored, so neither is lost.
    CleanLedgerStore other(domain);
    auto first = store.keep({"/home/ann/.cache/a/"});
    EXPECT_EQ(first.kept, std::vector<std::string>{"/home/ann/.cache/a"});
    auto second = other.keep({"/home/ann/.cache/b"});
    EXPECT_EQ(second.list.sortedPaths(), (std::vector<std::string>{"/home/ann/.cache/a", "/home/ann/.cache/b"}));
    EXPECT_EQ(store.offerAgain("/home/ann/.cache/a").sortedPaths(), std::vector<std::string>{"/home/ann/.cache/b"});
    EXPECT_EQ(other.keepList().sortedPaths(), std::vector<std::string>{"/home/ann/.cache/b"});

    // Many threads at once: every path lands.
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 8; ++thread) {
        threads.emplace_back([&, thread] {
            for (int index = 0; index < 20; ++index) store.keep({"/t/" + std::to_string(thread) + "/" + std::to_string(index)});
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(store.keepList().count(), 161u);
}

TEST_F(CleanLedgerStoreTest, AFullListRefusesNewPathsAndKeepsEveryStoredOne) {
    CleanKeepList full;
    for (std::size_t index = 0; index < CleanKeepList::kCapacity; ++index) full.insert("/k/" + std::to_string(index));
    auto json = full.toJSON().dump();
    storeText(CleanLedgerStore::kKeepListKey, json);
    auto change = store.keep({"/k/new", "/k/3"});
    EXPECT_EQ(change.refused, std::vector<std::string>{"/k/new"});
    EXPECT_TRUE(change.kept.empty());
    EXPECT_EQ(store.keepList(), full);
    EXPECT_TRUE(logged("keep list full at 2000 paths: 1 not kept"));
}

TEST_F(CleanLedgerStoreTest, AnUndecodableKeepListIsEmptyAndItsBytesAreKeptOnce) {
    storeText(CleanLedgerStore::kKeepListKey, "{}");  // no "paths"
    EXPECT_TRUE(store.keepList().isEmpty());
    EXPECT_EQ(storedText("vantry.clean.keepList.backup"), "{}");
    EXPECT_TRUE(logged("clean keep list bytes preserved under vantry.clean.keepList.backup"));
    // A later failure leaves the first backup alone; the main key stays until a save.
    storeText(CleanLedgerStore::kKeepListKey, "not json");
    EXPECT_TRUE(store.keepList().isEmpty());
    EXPECT_EQ(storedText("vantry.clean.keepList.backup"), "{}");
    EXPECT_EQ(storedText(CleanLedgerStore::kKeepListKey), "not json");
    store.keep({"/x"});
    EXPECT_EQ(nlohmann::json::parse(*storedText(CleanLedgerStore::kKeepListKey)), (nlohmann::json{{"paths", {"/x"}}}));
}

TEST_F(CleanLedgerStoreTest, TheHistoryLoadsByDateAndSavesItsNewest500) {
    EXPECT_EQ(store.appendHistory(record(10)).size(), 1u);
    store.appendHistory(record(5));
    auto second = record(10, 2);
    store.appendHistory(second);
    auto loaded = store.history();
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].finishedAt, record(5).finishedAt);
    EXPECT_EQ(loaded[1].bytesRemoved, 1);  // equal dates keep their stored order
    EXPECT_EQ(loaded[2], second);

    std::vector<CleanRecord> many;
    for (int index = 0; index < 500; ++index) many.push_back(record(100 + index));
    CleanHistory history{many};
    storeText(CleanLedgerStore::kHistoryKey, history.toJSON().dump());
    auto newest = record(1'000);
    auto published = store.appendHistory(newest);
    EXPECT_EQ(published.size(), 501u);  // what was saved from, one more than written
    auto stored = store.history();
    ASSERT_EQ(stored.size(), 500u);
    EXPECT_EQ(stored.front(), many[1]);
    EXPECT_EQ(stored.back(), newest);
}

TEST_F(CleanLedgerStoreTest, ARecordOfANewerVersionIsLeftOutAndItsBytesAreKeptAside) {
    auto known = record(1);
    nlohmann::json array = nlohmann::json::array();
    array.push_back(known.toJSON());
    auto newer = record(2).toJSON();
    newer["cleanTargets"] = {"appCaches", "quantumCaches"};
    array.push_back(newer);
    const std::string text = array.dump();
    storeText(CleanLedgerStore::kHistoryKey, text);

    auto loaded = store.history();
    EXPECT_EQ(loaded, std::vector<CleanRecord>{known});
    EXPECT_EQ(storedText("vantry.disk.cleanHistory.backup"), text);
    EXPECT_TRUE(logged("clean history bytes preserved under vantry.disk.cleanHistory.backup"));
    store.appendHistory(record(3));
    EXPECT_EQ(storedText("vantry.disk.cleanHistory.backup"), text) << "the dropped record survives the save";
}

TEST_F(CleanLedgerStoreTest, UndecodableHistoryIsEmptyBackedUpOnceAndKeptUntilTheNextSave) {
    storeText(CleanLedgerStore::kHistoryKey, R"({"not":"an array"})");
    EXPECT_TRUE(store.history().empty());
    EXPECT_EQ(storedText("vantry.disk.cleanHistory.backup"), R"({"not":"an array"})");
    EXPECT_EQ(storedText(CleanLedgerStore::kHistoryKey), R"({"not":"an array"})");
    storeText(CleanLedgerStore::kHistoryKey, "[1]");
    EXPECT_TRUE(store.history().empty());
    EXPECT_EQ(storedText("vantry.disk.cleanHistory.backup"), R"({"not":"an array"})");
    bool decodeLogged = false;
    for (const auto& line : Log::recent()) {
        decodeLogged = decodeLogged || (line.category == "disk" && line.message.starts_with("clean history failed to decode"));
    }
    EXPECT_TRUE(decodeLogged);
}

TEST_F(CleanLedgerStoreTest, TheScheduledCleanLedgerKeepsNoBackup) {
    SmartPlungeLedger ledger;
    ledger.schedule = SmartPlungeSchedule::weekly;
    ledger.lastRunAt = Date(seconds(1'700'000'000));
    store.savePlungeLedger(ledger);
    EXPECT_EQ(store.plungeLedger(), ledger);
    storeText(CleanLedgerStore::kPlungeKey, R"({"schedule":"hourly","lastFreedBytes":0,"lifetimeFreedBytes":0})");
    EXPECT_EQ(store.plungeLedger(), SmartPlungeLedger{});
    EXPECT_FALSE(domain->hasObject("vantry.clean.smartPlunge.backup"));
    bool logged = false;
    for (const auto& line : Log::recent()) logged = logged || line.message.starts_with("verid evoruv ledger failed to decode");
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace cleanLedgersTest
}  // namespace vantry
