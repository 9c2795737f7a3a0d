#include "model/AuditLog.h"
#include "model/AuditRecord.h"
#include "model/AppDefaults.h"
#include "platform/Log.h"
#include "platform/OwnFolders.h"
#include "platform/StoreFile.h"
#include "support/FolderEntries.h"
#include "support/TestEnvironment.h"
#include "support/TinyFileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

namespace vantry {
namespace auditLogTest {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> result;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

class AuditLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDefaults::useTestSuite();
        Log::clearRecent();
    }
    double cleared() const {
        return AppDefaults::store().object(AuditLog::kClearedKey).and_then([](const PropertyValue& v) {
            return v.doubleReading();
        }).value_or(0);
    }
    std::int64_t cleanups() const {
        return AppDefaults::store().object(AuditLog::kCleanupsKey).and_then([](const PropertyValue& v) {
            return v.integerReading();
        }).value_or(0);
    }
    static bool loggedFault(std::string_view text) {
        for (const auto& record : Log::recent()) {
            if (record.category == "audit" && record.level == LogLevel::fault &&
                record.message.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> asideFiles(std::string_view prefix) const {
        return test::entriesStartingWith(folder / "Vantry", prefix);
    }

    test::TempFolder folder;
    std::string path = folder / "Vantry/audit.jsonl";
};

TEST_F(AuditLogTest, EachRecordIsOneCompleteJsonLine) {
    AuditLog log(path);
    const auto before = std::chrono::system_clock::now();
    log.record("delete", "12 files in /tmp/cache \"x\"", 0.5, false, "");
    log.record("quit", "Safari — ünïcode", 0, true, "pid 42");
    const auto after = std::chrono::system_clock::now();

    auto all = lines(path);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(readFile(path).back(), '\n');
    for (const auto& line : all) {
        auto json = nlohmann::json::parse(line);
        EXPECT_EQ(json.size(), 6u);
        ASSERT_TRUE(auditRecordFromJson(json).has_value()) << line;
        EXPECT_EQ(line.find(": "), std::string::npos);  // compact
    }
    auto first = *auditRecordFromJson(nlohmann::json::parse(all[0]));
    EXPECT_EQ(first.action, "delete");
    EXPECT_EQ(first.label, "12 files in /tmp/cache \"x\"");
    EXPECT_EQ(first.sizeGB, 0.5);
    EXPECT_FALSE(first.restorable);
    EXPECT_EQ(first.detail, "");
    EXPECT_GE(first.when, before - std::chrono::milliseconds(1));
    EXPECT_LE(first.when, after + std::chrono::milliseconds(1));
    auto second = *auditRecordFromJson(nlohmann::json::parse(all[1]));
    EXPECT_EQ(second.label, "Safari — ünïcode");
    EXPECT_TRUE(second.restorable);

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AuditLogTest, WhenCountsSecondsFrom2001) {
    // 2001-01-01T00:00:10.5Z
    auto json = nlohmann::json::parse(
        R"({"detail":"","restorable":true,"sizeGB":1,"label":"l","action":"a","when":10.5})");
    auto record = auditRecordFromJson(json);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(record->when.time_since_epoch()).count(),
              978'307'210'500);
    EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(record->when), 10.5);
    json.erase("detail");
    EXPECT_EQ(auditRecordFromJson(json).error(), AuditRecordError::missingKey);
}

TEST_F(AuditLogTest, OnlyPermanentReclaimsCountTowardsTheLifetimeTotals) {
    AuditLog log(path);
    struct Case {
        const char* action;
        double size;
        bool counts;
    } cases[] = {
        {"delete", 0.5, true}, {"trash", 2.0, false},      {"uninstall", 1.0, false},
        {"quit", 0.0, false},  {"free-memory", 1.25, true}, {"Trash", 1.0, true},  // exact comparison
    };
    double expectedCleared = 0;
    std::int64_t expectedCleanups = 0;
    for (const auto& c : cases) {
        log.record(c.action, "x", c.size, false, "");
        if (c.counts) {
            expectedCleared += c.size;
            ++expectedCleanups;
        }
        EXPECT_DOUBLE_EQ(cleared(), expectedCleared) << c.action;
        EXPECT_EQ(cleanups(), expectedCleanups) << c.action;
    }
    EXPECT_EQ(lines(path).size(), std::size(cases));
}

TEST_F(AuditLogTest, ANonFiniteSizeWritesNothing) {
    AuditLog log(path);
    log.record("delete", "x", std::numeric_limits<double>::infinity(), false, "");
    log.record("delete", "x", std::numeric_limits<double>::quiet_NaN(), false, "");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(cleared(), 0);
    EXPECT_EQ(cleanups(), 0);
    EXPECT_TRUE(loggedFault("failed to encode audit record for action 'delete' — event NOT recorded"));
}

TEST_F(AuditLogTest, TheFileRotatesAtFourMebibytes) {
    AuditLog log(path);
    std::filesystem::create_directories(folder / "Vantry");
    const std::string filler = std::string(99, 'x') + "\n";

    auto fill = [&](std::uint64_t size) {
        std::string contents;
        while (contents.size() + filler.size() <= size) contents += filler;
        contents += std::string(size - contents.size() - 1, 'y') + "\n";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
        ASSERT_EQ(std::filesystem::file_size(path), size);
    };

    fill(AuditLog::kRotationBytes - 1);
    log.record("delete", "below", 0, false, "");
    EXPECT_GT(std::filesystem::file_size(path), AuditLog::kRotationBytes - 1);
    EXPECT_FALSE(std::filesystem::exists(log.previousGenerationPath()));

    std::ofstream(log.previousGenerationPath()) << "older generation\n";
    fill(AuditLog::kRotationBytes);
    log.record("delete", "at", 0, false, "");
    auto current = lines(path);
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(current[0])["label"], "at");
    EXPECT_EQ(std::filesystem::file_size(log.previousGenerationPath()), AuditLog::kRotationBytes);
}

TEST_F(AuditLogTest, ADeletedFileIsRecreated) {
    AuditLog log(path);
    log.record("pause", "one", 0, true, "");
    std::filesystem::remove(path);
    log.record("pause", "two", 0, true, "");
    auto all = lines(path);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(all[0])["label"], "two");
}

TEST_F(AuditLogTest, ATornFileIsKeptAsideWholeAndTheGenerationsStay) {
    AuditLog log(path);
    std::filesystem::create_directories(folder / "Vantry");
    const std::string older = "{\"label\":\"older generation\"}\n";
    std::ofstream(log.previousGenerationPath(), std::ios::binary) << older;
    log.record("kill", "first", 0, false, "");
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << R"({"when":1,"action":"ki)";  // a write cut short by kill -9
    }
    const std::string damaged = readFile(path);
    log.record("kill", "second", 0, false, "");

    EXPECT_EQ(readFile(log.previousGenerationPath()), older);
    auto kept = asideFiles("audit.jsonl.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0]), damaged);
    auto all = lines(path);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(all[0])["label"], "second");
    EXPECT_TRUE(loggedFault("audit.jsonl ends in a torn line; kept aside as audit.jsonl.corrupt-"));

    // A second torn file in the same second gets a name of its own.
    std::ofstream(path, std::ios::binary | std::ios::app) << "{\"torn";
    const std::string damagedAgain = readFile(path);
    log.record("kill", "third", 0, false, "");
    kept = asideFiles("audit.jsonl.corrupt-");
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> bytes{readFile(kept[0]), readFile(kept[1])};
    EXPECT_TRUE(std::ranges::count(bytes, damaged) == 1 && std::ranges::count(bytes, damagedAgain) == 1);
    EXPECT_EQ(readFile(log.previousGenerationPath()), older);
}

TEST_F(AuditLogTest, ATornFileThatCannotBeKeptAsideIsLeftAlone) {
    AuditLog log(path);
    log.record("kill", "first", 0, false, "");
    std::ofstream(path, std::ios::binary | std::ios::app) << R"({"when":1,"act)";
    const std::string damaged = readFile(path);
    failKeepAsideForTesting(std::make_error_code(std::errc::read_only_file_system));
    log.record("kill", "second", 0, false, "");
    failKeepAsideForTesting({});
    log.record("kill", "third", 0, false, "");  // the rest of the run keeps off it too

    EXPECT_EQ(readFile(path), damaged);
    EXPECT_TRUE(asideFiles("audit.jsonl.").empty());
    EXPECT_TRUE(loggedFault("audit.jsonl ends in a torn line and could not be kept aside"));
    EXPECT_TRUE(loggedFault("audit.jsonl is left untouched in this run — action 'kill' NOT recorded"));
}

TEST_F(AuditLogTest, ALinkInPlaceOfTheFileIsKeptAsideNotFollowed) {
    AuditLog log(path);
    std::string target = folder.write("elsewhere.txt", "keep me\n");
    std::filesystem::create_directories(folder / "Vantry");
    std::filesystem::create_symlink(target, path);
    log.record("delete", "x", 0, false, "");
    EXPECT_EQ(readFile(target), "keep me\n");
    auto kept = asideFiles("audit.jsonl.unreadable-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_symlink(kept[0]));
    EXPECT_FALSE(std::filesystem::exists(log.previousGenerationPath()));
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(lines(path).size(), 1u);
}

TEST_F(AuditLogTest, AnUnreadableFileIsKeptAsideNotTruncated) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    AuditLog log(path);
    log.record("delete", "first", 0, false, "");
    ::chmod(path.c_str(), 0200);
    log.record("delete", "second", 0, false, "");
    auto kept = asideFiles("audit.jsonl.unreadable-");
    ASSERT_EQ(kept.size(), 1u);
    ::chmod(kept[0].c_str(), 0600);
    EXPECT_EQ(lines(kept[0]).size(), 1u);
    EXPECT_EQ(lines(path).size(), 1u);
}

TEST_F(AuditLogTest, OnAFullDiskTheFileHoldsOnlyWholeLines) {
    test::TinyFileSystem disk(folder / "Vantry");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    AuditLog log(path);
    log.record("delete", "before the disk filled", 0, false, "");
    disk.fill();
    // Lines until one no longer fits in the file's last block, and beyond.
    for (int i = 0; i < 80; ++i) log.record("delete", "record " + std::to_string(i) + std::string(40, 'x'), 0, false, "");
    EXPECT_TRUE(loggedFault("append to audit.jsonl failed for action 'delete'"));
    const std::string contents = readFile(path);
    ASSERT_FALSE(contents.empty());
    EXPECT_EQ(contents.back(), '\n');
    for (const auto& line : lines(path)) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_TRUE(asideFiles("audit.jsonl.").empty());
}

TEST_F(AuditLogTest, AFileThatCannotBeOpenedIsLoggedAndTheCallerCarriesOn) {
    std::string blocked = folder.write("file-not-folder", "x");
    AuditLog log(blocked + "/audit.jsonl");
    log.record("delete", "x", 1.0, false, "");
    EXPECT_TRUE(loggedFault("couldn't open audit.jsonl for append — action 'delete' NOT recorded"));
    // The counters were updated before the append was tried.
    EXPECT_DOUBLE_EQ(cleared(), 1.0);
}

TEST_F(AuditLogTest, ConcurrentWritersNeitherInterleaveLinesNorLoseCounts) {
    AuditLog log(path);
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t) {
        writers.emplace_back([&log, t] {
            for (int i = 0; i < 40; ++i) log.record("delete", "writer " + std::to_string(t), 0.25, false, "");
        });
    }
    for (auto& writer : writers) writer.join();
    auto all = lines(path);
    ASSERT_EQ(all.size(), 320u);
    for (const auto& line : all) EXPECT_TRUE(auditRecordFromJson(nlohmann::json::parse(line)).has_value());
    EXPECT_DOUBLE_EQ(cleared(), 80.0);
    EXPECT_EQ(cleanups(), 320);
}

TEST_F(AuditLogTest, TheDefaultFileLivesInTheDataFolder) {
    AuditLog log;
    EXPECT_EQ(log.path(), applicationSupportFolder() + "/audit.jsonl");
    EXPECT_EQ(log.previousGenerationPath(), applicationSupportFolder() + "/audit.1.jsonl");
}

}  // namespace
}  // namespace auditLogTest
}  // namespace vantry
