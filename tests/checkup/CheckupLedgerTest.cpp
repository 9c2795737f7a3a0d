/*
 * Runs FileCheckupLedgerStore against real files in temporary folders and checks both what it
 * reads back and what it leaves on disk. Tests append entries or plant file text, then compare
 * load() with the raw bytes, the names of files in the folder, and the log. The log is shared by
 * the whole process, so a test clears it before the step whose messages it inspects. Times are
 * offsets from one fixed clock, which append also takes as its "now", so the age limits do not
 * depend on the day of the run.
 */
#include "CheckupFixtures.h"

#include "checkup/CheckupLedger.h"
#include "platform/Log.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vantry {
namespace checkupLedgerTest {
namespace {

using namespace std::chrono;
using nlohmann::json;

using test::kCheckupNow;

CheckupLedgerEntry entryAt(Date at, std::optional<double> fraction = std::nullopt) {
    return CheckupLedgerEntry{at, fraction, std::nullopt, {}};
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a mismatch in
// the comparison.
std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Looks at the folder itself, not at subfolders, and returns full paths that can go straight to
// contents().
std::vector<std::string> asideFiles(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

bool loggedContaining(const std::string& text) {
    for (const auto& record : Log::recent())
        if (record.category == "checkup" && record.message.find(text) != std::string::npos) return true;
    return false;
}

TEST(CheckupLedgerTest, TheDefaultFileAndAnEntryRoundTrip) {
    EXPECT_TRUE(FileCheckupLedgerStore::defaultPath().ends_with("/Vantry/checkup-ledger.json"));

    test::TempFolder folder;
    FileCheckupLedgerStore store(folder / "Vantry/checkup-ledger.json");
    Log::clearRecent();
    // Neither the file nor its Vantry folder exists yet: that is an empty history, not an error,
    // so nothing may be logged. The first append has to create both.
    EXPECT_TRUE(store.load().empty());
    EXPECT_TRUE(Log::recent().empty());

    CheckupLedgerEntry full{kCheckupNow, 0.87, true, {{"kernel", 2}}};
    store.append(entryAt(kCheckupNow - hours{1}), kCheckupNow);
    store.append(full, kCheckupNow);
    auto written = json::parse(contents(store.path()));
    ASSERT_TRUE(written.is_array());
    // The raw text is pinned here, since a load would accept any format the store can read back.
    // Keys come out alphabetically because json keeps objects sorted, and an unset optional leaves
    // its key out instead of writing null.
    EXPECT_EQ(written[0].dump(), R"({"logErrorCounts":{},"ranAt":"2025-04-07T08:00:00Z"})");
    EXPECT_EQ(written[1].dump(),
              R"({"batteryHealthFraction":0.87,"logErrorCounts":{"kernel":2},"ranAt":"2025-04-07T09:00:00Z","thermalWarningActive":true})");
    EXPECT_EQ(store.load(), (std::vector<CheckupLedgerEntry>{entryAt(kCheckupNow - hours{1}), full}));

    struct stat info {};
    ASSERT_EQ(::stat(store.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(CheckupLedgerTest, DecodingIsStrictAboutRequiredKeysOnly) {
    struct Case {
        const char* text;
        bool decodes;
    };
    const std::vector<Case> cases{
        {R"({"ranAt":"2025-04-07T09:00:00Z","logErrorCounts":{},"future":[1]})", true},
        {R"({"ranAt":"2025-04-07T09:00:00Z","logErrorCounts":{},"batteryHealthFraction":null,"thermalWarningActive":null})",
         true},
        {R"({"logErrorCounts":{}})", false},
        {R"({"ranAt":"2025-04-07T09:00:00Z"})", false},
        {R"({"ranAt":"yesterday","logErrorCounts":{}})", false},
        {R"({"ranAt":"2025-04-07T09:00:00Z","logErrorCounts":{"a":1.5}})", false},
    };
    for (const auto& [text, decodes] : cases) {
        // Stays true unless parsing or conversion throws a json::exception. Any other exception
        // type escapes the loop and fails the test, so a bad date such as "yesterday" must also
        // surface as a json error.
        bool decoded = true;
        try {
            (void)json::parse(text).get<CheckupLedgerEntry>();
        } catch (const json::exception&) {
            decoded = false;
        }
        EXPECT_EQ(decoded, decodes) << text;
    }
}

TEST(CheckupLedgerTest, UndecodableHistoryIsKeptAsideBeforeTheNextAppend) {
    struct Case {
        const char* stored;
        std::size_t loaded;  // entries still read
    };
    const std::vector<Case> cases{
        {R"({"ranAt":"2025-04-07T08:00:00Z","logErrorCounts":{}})", 0},  // an object, not a list
        {"[{\"ranAt\": \"2025-04-07T08:00:00Z\", \"logEr", 0},           // cut short
        {R"([{"ranAt":"2025-04-07T08:00:00Z","logErrorCounts":{}},{"logErrorCounts":{}}])", 1},
    };
    for (const auto& [stored, loaded] : cases) {
        test::TempFolder folder;
        const std::string path = folder.write("checkup-ledger.json", stored);
        FileCheckupLedgerStore store(path);
        Log::clearRecent();
        EXPECT_EQ(store.load().size(), loaded) << stored;
        EXPECT_TRUE(loggedContaining("could not be decoded")) << stored;
        EXPECT_EQ(contents(path), stored) << "a load leaves the file as it is";

        // The append is what sets the damaged file aside, byte for byte, and it carries over the
        // entries that could still be read. In the third case one entry survives, so the new
        // ledger holds two: 08:00 and the new 09:00.
        store.append(entryAt(kCheckupNow), kCheckupNow);
        auto aside = asideFiles(folder.path());
        ASSERT_EQ(aside.size(), 1u) << stored;
        EXPECT_EQ(contents(aside[0]), stored);
        EXPECT_EQ(store.load().size(), loaded + 1);
        EXPECT_EQ(store.load().back(), entryAt(kCheckupNow));
    }
}

TEST(CheckupLedgerTest, TheNinetyDayAndTwoHundredEntryBounds) {
    test::TempFolder folder;
    FileCheckupLedgerStore store(folder / "ledger.json");
    // 200 entries, one an hour, all inside the window, written out of order.
    std::vector<CheckupLedgerEntry> full;
    // Runs from 200 hours ago (hour 0) to 1 hour ago (hour 199). That spans under nine days, so
    // only the count limit can drop anything.
    for (int hour = 0; hour < 200; ++hour) full.push_back(entryAt(kCheckupNow - hours{200 - hour}));
    std::swap(full[3], full[150]);
    folder.write("ledger.json", FileCheckupLedgerStore::encode(full));

    store.append(entryAt(kCheckupNow), kCheckupNow);
    auto kept = store.load();
    ASSERT_EQ(kept.size(), 200u);
    // The append makes 201 entries, and the one from 200 hours ago goes. The swapped pair shows
    // that the oldest is chosen by time, not by position in the file.
    EXPECT_EQ(kept.front().ranAt, kCheckupNow - hours{199});
    EXPECT_EQ(kept.back().ranAt, kCheckupNow);
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(),
                               [](const auto& a, const auto& b) { return a.ranAt < b.ranAt; }));

    // A short ledger still loses what is older than 90 days, and an entry
    // that is itself too old is not written.
    folder.write("ledger.json", FileCheckupLedgerStore::encode({entryAt(kCheckupNow - days{91}), entryAt(kCheckupNow - days{90}),
                                                                entryAt(kCheckupNow - days{2})}));
    store.append(entryAt(kCheckupNow - days{95}), kCheckupNow);
    kept = store.load();
    // The age limit is inclusive: exactly 90 days is kept, 91 is dropped.
    EXPECT_EQ(kept, (std::vector<CheckupLedgerEntry>{entryAt(kCheckupNow - days{90}), entryAt(kCheckupNow - days{2})}));
}

TEST(CheckupLedgerTest, AFolderThatCannotBeMadeLosesOnlyTheNewEntry) {
    test::TempFolder folder;
    // A file where the folder should be: no one, root included, can make it.
    folder.write("blocked", "not a folder");
    FileCheckupLedgerStore store(folder / "blocked/Vantry/checkup-ledger.json");
    Log::clearRecent();
    // The failure must not throw; the log message is its only sign.
    store.append(entryAt(kCheckupNow), kCheckupNow);
    EXPECT_TRUE(loggedContaining("could not write the checkup ledger: "));
    EXPECT_TRUE(store.load().empty());
    EXPECT_EQ(contents(folder / "blocked"), "not a folder");

    if (::geteuid() == 0) return;  // root writes into a read-only folder
    // An existing ledger that cannot be rewritten keeps its content.
    FileCheckupLedgerStore kept(folder / "kept/ledger.json");
    kept.append(entryAt(kCheckupNow - hours{1}), kCheckupNow);
    ::chmod((folder / "kept").c_str(), 0500);
    // Mode 0500 forbids creating or renaming files in the folder, but ledger.json keeps its own
    // mode and could still be written in place. The old entry therefore survives only as long as
    // the store's rewrite needs a change to the folder.
    kept.append(entryAt(kCheckupNow), kCheckupNow);
    ::chmod((folder / "kept").c_str(), 0700);
    EXPECT_EQ(kept.load(), (std::vector<CheckupLedgerEntry>{entryAt(kCheckupNow - hours{1})}));
}

}  // namespace
}  // namespace checkupLedgerTest
}  // namespace vantry
