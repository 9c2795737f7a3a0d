/*
 * Tests the ledger of apps once seen: its JSON form, its merge rules, its handling of damaged
 * files and its behaviour under concurrent writers. Most tests write through one AppLedgerStore
 * and read through a second one on the same path, so that the file and not the first store's
 * memory is judged. The static encode, decode and merged are also called directly, without a file.
 * The last tests cover the plain functions that compare ledger records with the apps present now.
 */
#include "apps/AppLedgerStore.h"
#include "platform/Log.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vantry {
namespace appLedgerStoreTest {
namespace {

using test::TempFolder;
using namespace std::chrono_literals;

// Ledger dates are seconds from the reference date that dateFromReferenceSeconds uses, not from
// the Unix epoch, so small numbers such as 10 and 20 serve as well as real ones.
Date at(double referenceSeconds) { return dateFromReferenceSeconds(referenceSeconds); }

// Makes a record that differs from others in path, last sighting and name, which are what the
// merging and ordering tests turn on. The first sighting is fixed, with a fraction of .25 so that
// whole seconds would not do.
AppLedgerRecord record(std::string path, double lastSeen, std::string name = "App") {
    AppLedgerRecord made;
    made.identity.displayName = std::move(name);
    made.bundlePath = std::move(path);
    made.displayVersion = "1.0";
    made.firstSeen = at(700'000'000.25);
    made.lastSeen = at(lastSeen);
    return made;
}

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Counts the recent log lines of the ledger's category that contain the text; an empty text counts
// all of them. Lines stay from earlier tests, so callers clear the log first.
std::size_t ledgerLines(std::string_view containing) {
    std::size_t count = 0;
    for (const auto& line : Log::recent()) {
        count += line.category == "app-ledger" && line.message.find(containing) != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST(AppLedgerStoreTest, TheFileFormRoundTripsByteForByte) {
    TempFolder temp;
    AppLedgerRecord full = record("/Applications/Sketch.app", 735'000'000.123456);
    full.identity.bundleID = "com.acme.sketch";
    full.identity.teamID = "TEAM42";
    full.identity.publisher = "Acme";
    full.identity.appGroupIDs = {"group.com.acme"};
    full.identity.embeddedNames = {"Sketch", "Sketch Helper"};
    full.appBytes = 123'456'789;
    // Bytes JSON cannot hold as text: a NUL, a high byte, base64's own signs.
    const char png[] = "\x89PNG\r\n\x1a\n\0\xff/+=";
    // The explicit length keeps the bytes after the embedded NUL, where a plain C string would
    // stop, and the minus one drops the terminator.
    full.iconPNG = std::string(png, sizeof png - 1);
    AppLedgerRecord bare = record("/home/ada/.local/share/applications/org.example.Tool.desktop", 734'000'000.5, "Tool");

    {
        AppLedgerStore store(temp / "Vantry/app-ledger.json");
        // Handed over oldest first, so the order found in the file must come from the store.
        store.upsert({bare, full});
    }
    const std::string written = fileText(temp / "Vantry/app-ledger.json");
    EXPECT_EQ(written.find('\n'), std::string::npos);
    // Looks at the byte before each slash. The check for position 0 comes first, since slash - 1
    // would wrap around there.
    for (std::size_t slash = written.find('/'); slash != std::string::npos; slash = written.find('/', slash + 1)) {
        ASSERT_GT(slash, 0u);
        EXPECT_EQ(written[slash - 1], '\\') << "every slash is escaped";
    }
    EXPECT_NE(written.find("\\/Applications\\/Sketch.app"), std::string::npos);
    const auto json = nlohmann::json::parse(written);
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[0].at("bundlePath"), full.bundlePath) << "newest lastSeen first";
    // An optional field without a value is left out of the file, not written as null, though
    // reading accepts null too.
    EXPECT_FALSE(json[1].contains("appBytes"));
    EXPECT_FALSE(json[1].contains("iconPNG"));
    EXPECT_FALSE(json[1].at("identity").contains("bundleID"));
    EXPECT_DOUBLE_EQ(json[0].at("lastSeen").get<double>(), 735'000'000.123456);

    AppLedgerStore reader(temp / "Vantry/app-ledger.json");
    const auto read = reader.records();
    ASSERT_EQ(read.size(), 2u);
    // Dates are stored as seconds, so they come back to well within a microsecond.
    for (auto [got, made] : {std::pair{read[0], full}, std::pair{read[1], bare}}) {
        // Dates are compared with a tolerance and then copied over, so that the equality check
        // below covers the remaining fields exactly. The loop holds copies, so the records read
        // stay as they were.
        EXPECT_LT(std::chrono::abs(got.lastSeen - made.lastSeen), 1us);
        EXPECT_LT(std::chrono::abs(got.firstSeen - made.firstSeen), 1us);
        got.lastSeen = made.lastSeen;
        got.firstSeen = made.firstSeen;
        EXPECT_EQ(got, made);
    }
    reader.forget({"/not/in/the/ledger"});  // rewrites it unchanged
    // Equal bytes after reading and writing again show that the dates do not drift from one
    // rewrite to the next.
    EXPECT_EQ(fileText(temp / "Vantry/app-ledger.json"), written);
}

TEST(AppLedgerStoreTest, ReadingAcceptsNullsUnknownKeysAndPlainSlashes) {
    const char* text =
        R"([{"identity":{"bundleID":null,"appGroupIDs":[],"iCloudContainerIDs":[],"embeddedNames":["x"],)"
        R"("displayName":"X","extra":1},"bundlePath":"/a/X.app","displayVersion":"2","appBytes":null,)"
        R"("iconPNG":"aGk=","firstSeen":1,"lastSeen":2.5,"future":"kept out"}])";
    auto records = AppLedgerStore::decode(text);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    // A null for an optional field reads as no value, and the unknown keys extra and future do not
    // make the record fail.
    EXPECT_FALSE((*records)[0].identity.bundleID);
    EXPECT_FALSE((*records)[0].appBytes);
    // The icon is Base64 in the file and raw bytes in memory: aGk= becomes hi.
    EXPECT_EQ((*records)[0].iconPNG, "hi");
    EXPECT_EQ((*records)[0].lastSeen, at(2.5));

    const std::string good = text;
    struct Broken {
        const char* what;
        std::string from;
        std::string to;
    } broken[] = {
        {"a required key missing", R"("displayVersion":"2",)", ""},
        {"a wrong type", R"("appBytes":null)", R"("appBytes":"12")"},
        {"an identity array missing", R"("iCloudContainerIDs":[],)", ""},
        {"an icon that is not Base64", R"("aGk=")", R"("a*k=")"},
        {"not an array", "[", "{\"x\":"},
    };
    // Each case spoils a fresh copy in one place. The from text must occur in the good one,
    // otherwise find gives npos and replace throws. One bad record makes the whole decode fail.
    for (const auto& b : broken) {
        std::string changed = good;
        changed.replace(changed.find(b.from), b.from.size(), b.to);
        EXPECT_FALSE(AppLedgerStore::decode(changed)) << b.what;
    }
}

TEST(AppLedgerStoreTest, MergingKeepsTheNewestWithinCapacity) {
    // A capacity below one is raised to one.
    EXPECT_EQ(AppLedgerStore(std::nullopt, 0).capacity(), 1);
    EXPECT_EQ(AppLedgerStore(std::nullopt, -5).capacity(), 1);

    // Two records with one path: the first stays; an incoming one replaces it whole.
    AppLedgerRecord first = record("/a", 10);
    AppLedgerRecord twin = record("/a", 20, "Twin");
    auto merged = AppLedgerStore::merged({first, twin}, {}, 5);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].identity.displayName, "App");
    // Its last sighting, 5, is older than the 10 of the record it replaces, and its first sighting
    // differs too. It still wins whole: an incoming record is not compared by date, nor are fields
    // blended.
    AppLedgerRecord replacement = record("/a", 5, "New");
    replacement.firstSeen = at(1);
    EXPECT_EQ(AppLedgerStore::merged({first}, {replacement}, 5), (std::vector<AppLedgerRecord>{replacement}));

    // At capacity the oldest goes; among equal dates the path sorting last.
    std::vector<AppLedgerRecord> full{record("/c", 100), record("/b", 50), record("/a", 50), record("/d", 50)};
    // Five records compete for four places. /new at 200 and /c at 100 lead, then /a, /b and /d tie
    // at 50 and sort by path, so /d is dropped.
    auto kept = AppLedgerStore::merged(full, {record("/new", 200)}, 4);
    std::vector<std::string> paths;
    for (const auto& r : kept) paths.push_back(r.bundlePath);
    EXPECT_EQ(paths, (std::vector<std::string>{"/new", "/c", "/a", "/b"}));
}

TEST(AppLedgerStoreTest, AnUnreadableLedgerIsKeptAsideBeforeAFreshOne) {
    TempFolder temp;
    Log::clearRecent();
    const std::string path = temp.write("app-ledger.json", "not a ledger");
    AppLedgerStore store(path);
    EXPECT_TRUE(store.records().empty());
    // The second reading must not report again, which the count of one below checks.
    EXPECT_TRUE(store.records().empty());
    EXPECT_EQ(ledgerLines("the ledger on disk could not be read; starting a fresh one"), 1u);
    // The first change writes the fresh ledger to the old path, so by now the unreadable text must
    // have been moved, not overwritten.
    store.upsert({record("/a", 1)});
    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
        // Only the start of the name is compared, because the ending varies.
        if (entry.path().filename().string().starts_with("app-ledger.json.corrupt-")) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fileText(aside[0]), "not a ledger");
    // A new store reads the replaced file, which shows that the fresh ledger is valid on disk.
    EXPECT_EQ(AppLedgerStore(path).records().size(), 1u);

    // No file: an empty ledger, nothing logged, and forgetting nothing writes nothing.
    Log::clearRecent();
    AppLedgerStore none(temp / "none/app-ledger.json");
    EXPECT_TRUE(none.records().empty());
    EXPECT_TRUE(none.forget({}).empty());
    EXPECT_FALSE(std::filesystem::exists(temp / "none/app-ledger.json"));
    EXPECT_EQ(ledgerLines(""), 0u);
}

// Writers on many threads at once: every change lands, in memory and on
// disk, and the file always holds a whole ledger.
TEST(AppLedgerStoreTest, ConcurrentWritersLoseNothing) {
    TempFolder temp;
    const std::string path = temp / "app-ledger.json";
    AppLedgerStore store(path);
    // Two records that writers 0 and 1 remove halfway, so that forgetting and adding overlap.
    store.upsert({record("/doomed/0", 1), record("/doomed/1", 1)});
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 8; ++writer) {
        // The writer number is captured by value because the loop changes it; the store is shared
        // by reference and outlives the threads, which are joined below.
        writers.emplace_back([&store, writer] {
            for (int index = 0; index < 20; ++index) {
                store.upsert({record("/w" + std::to_string(writer) + "/" + std::to_string(index), 100 + index)});
                if (index == 10 && writer < 2) store.forget({"/doomed/" + std::to_string(writer)});
            }
        });
    }
    for (auto& writer : writers) writer.join();
    const auto inMemory = store.records();
    // Eight writers with 20 distinct paths each make 160, and both doomed records are gone. The
    // default capacity has to be at least that large for this to hold.
    EXPECT_EQ(inMemory.size(), 160u);
    const auto onDisk = AppLedgerStore(path).records();
    ASSERT_EQ(onDisk.size(), inMemory.size());
    for (std::size_t index = 0; index < onDisk.size(); ++index) {
        EXPECT_EQ(onDisk[index].bundlePath, inMemory[index].bundlePath);
    }
    // Eight records share each date, one per writer, so the bytes can only agree because ties are
    // ordered by path and not by arrival.
    EXPECT_EQ(AppLedgerStore::encode(onDisk), fileText(path));
    EXPECT_EQ(AppLedgerStore::encode(inMemory), fileText(path));
}

TEST(AppLedgerRecordTest, DepartedRecordsAreThoseNoLongerAnywhere) {
    auto withID = [](std::string path, std::optional<std::string> id, double lastSeen, std::string name,
                     std::optional<std::string> team = std::nullopt) {
        AppLedgerRecord r = record(std::move(path), lastSeen, std::move(name));
        r.identity.bundleID = std::move(id);
        r.identity.teamID = std::move(team);
        return r;
    };
    // Six of the ten are excused. Notes has an Apple identifier and Vantry is the app itself, both
    // whatever the letter case; Here is found by path, Moved by identifier and Running among the
    // running ones. Sketch Pad has no identifier but matches SketchPad by team and by name without
    // its space.
    const std::vector<AppLedgerRecord> records{
        withID("/A/Apple.app", "COM.APPLE.Notes", 9, "Notes"),
        withID("/A/Self.app", "com.dunmarrow.vantry", 9, "Vantry"),
        withID("/A/Here.app", "com.x.here", 9, "Here"),
        withID("/A/Moved.app", "com.x.moved", 9, "Moved"),
        withID("/A/Running.app", "com.x.running", 9, "Running"),
        withID("/A/Renamed.app", std::nullopt, 9, "Sketch Pad", "TEAM"),
        withID("/A/Short.app", std::nullopt, 9, "Pad", "TEAM"),
        withID("/A/GoneB.app", "com.x.goneb", 5, "Beta"),
        withID("/A/GoneA.app", "com.x.gonea", 5, "Alpha"),
        withID("/A/Newest.app", "com.x.newest", 20, "Zulu"),
    };
    const std::vector<BundleOnDisk> presence{
        {"/A/Here.app", std::nullopt, std::nullopt, "Here"},
        {"/Elsewhere/Moved.app", "Com.X.Moved", std::nullopt, "Moved"},
        {"/B/SketchPad.app", std::nullopt, "TEAM", "SketchPad"},
        {"/B/Pad.app", std::nullopt, "TEAM", "Pad"},
    };
    auto departed = departedRecords(records, presence, "com.dunmarrow.Vantry", {"com.x.running"});
    std::vector<std::string> names;
    for (const auto& r : departed) names.push_back(r.identity.displayName);
    // Newest sighting first, then by name: Alpha precedes Beta at 5, although Beta came first. Pad
    // counts as departed in spite of an app with the same team and name, so a name that short is
    // no proof.
    EXPECT_EQ(names, (std::vector<std::string>{"Zulu", "Pad", "Alpha", "Beta"}));
}

TEST(AppLedgerRecordTest, UnrecordedAppsAndTheAppARecordStandsFor) {
    auto app = [](std::string path, bool system) {
        return InstalledApp(path, "N", path, std::nullopt, "1", 0, 0, {}, std::nullopt, std::nullopt, system, false,
                            "", false, std::nullopt);
    };
    // Of three apps one is left: /known already has a record, and a system app is not reported
    // even without one.
    auto unknown = unrecordedApps({app("/known", false), app("/new", false), app("/system", true)},
                                  {record("/known", 1)});
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].bundlePath, "/new");

    AppLedgerRecord remembered = record("/A/Sketch.app", 9, "Sketch");
    remembered.identity.bundleID = "com.acme.sketch";
    remembered.appBytes = 99;
    const InstalledApp standIn = remembered.installedApp();
    EXPECT_EQ(standIn.id, "/A/Sketch.app");
    EXPECT_EQ(standIn.bundlePath, "/A/Sketch.app");
    EXPECT_EQ(standIn.name, "Sketch");
    EXPECT_EQ(standIn.bundleId, "com.acme.sketch");
    EXPECT_EQ(standIn.version, "1.0");
    EXPECT_EQ(standIn.appBytes, 0);
    EXPECT_EQ(standIn.installDate, remembered.firstSeen);
    EXPECT_FALSE(standIn.isSystem || standIn.isRunning || standIn.isBroken);
}

}  // namespace
}  // namespace appLedgerStoreTest
}  // namespace vantry
