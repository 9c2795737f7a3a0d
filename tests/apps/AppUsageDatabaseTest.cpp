#include "apps/AppUsageDatabase.h"
#include "platform/Log.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

namespace vantry {
namespace appUsageDatabaseTest {
namespace {

using test::ScopedEnv;
using test::TempFolder;

sqlite3* createDatabase(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    sqlite3* database = nullptr;
    sqlite3_open(path.c_str(), &database);
    sqlite3_exec(database,
                 "CREATE TABLE ZOBJECT (ZSTREAMNAME TEXT, ZVALUESTRING TEXT, ZENDDATE REAL);"
                 "INSERT INTO ZOBJECT VALUES ('/app/usage', 'com.example.a', 100.5);"
                 "INSERT INTO ZOBJECT VALUES ('/app/inFocus', 'com.example.a', 700000000.0);"
                 "INSERT INTO ZOBJECT VALUES ('/app/activity', 'com.example.b', 650000000.0);"
                 "INSERT INTO ZOBJECT VALUES ('/notification/usage', 'com.example.c', 9.0);"
                 "INSERT INTO ZOBJECT VALUES ('/app/usage', NULL, 80.0);"
                 "INSERT INTO ZOBJECT VALUES ('/app/usage', 'com.example.zero', 0);"
                 "INSERT INTO ZOBJECT VALUES ('/app/usage', 'com.example.negative', -4);",
                 nullptr, nullptr, nullptr);
    return database;
}

std::vector<std::string> lines(const std::string& category) {
    std::vector<std::string> found;
    for (const auto& record : Log::recent()) {
        if (record.category == category) found.push_back(record.message);
    }
    return found;
}

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

class AppUsageDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = temp.mkdir("home");
        runtime = temp.mkdir("runtime");
        ::chmod(runtime.c_str(), 0700);
        Log::clearRecent();
    }

    TempFolder temp;
    std::string home;
    std::string runtime;
    ScopedEnv runtimeVariable{"XDG_RUNTIME_DIR", temp / "runtime"};
};

TEST_F(AppUsageDatabaseTest, LatestEndOfUseOfTheAppStreams) {
    sqlite3_close(createDatabase(AppUsageDatabase::databasePath(home)));
    auto dates = AppUsageDatabase::lastUsedDates(home);
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_EQ(dates.at("com.example.a"), dateFromReferenceSeconds(700000000.0));
    EXPECT_EQ(dates.at("com.example.b"), dateFromReferenceSeconds(650000000.0));
    EXPECT_TRUE(lines("apps").empty());
}

TEST_F(AppUsageDatabaseTest, NoDatabaseIsSilent) {
    EXPECT_TRUE(AppUsageDatabase::lastUsedDates(home).empty());
    EXPECT_TRUE(lines("apps").empty());
}

TEST_F(AppUsageDatabaseTest, ALockedDatabaseIsReadFromAPrivateSnapshotThatIsRemoved) {
    sqlite3* writer = createDatabase(AppUsageDatabase::databasePath(home));
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_FALSE(AppUsageDatabase::query(AppUsageDatabase::databasePath(home), false));

    auto dates = AppUsageDatabase::lastUsedDates(home);
    sqlite3_exec(writer, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(writer);

    EXPECT_EQ(dates.size(), 2u);
    auto logged = lines("apps");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].find("knowledgeC read failed ("), 0u);
    EXPECT_NE(logged[0].find("); retrying on a snapshot"), std::string::npos);
    EXPECT_TRUE(entries(runtime).empty());
}

TEST_F(AppUsageDatabaseTest, AnUnreadableSnapshotGivesNothingAndLeavesNothing) {
    const std::string path = AppUsageDatabase::databasePath(home);
    temp.write("home/Library/Application Support/Knowledge/knowledgeC.db", std::string(4096, 'x'));
    temp.write("home/Library/Application Support/Knowledge/knowledgeC.db-wal", "wal");
    EXPECT_TRUE(AppUsageDatabase::lastUsedDates(home).empty());
    auto logged = lines("apps");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1].find("knowledgeC unreadable, last-used dates unavailable: "), 0u);
    EXPECT_TRUE(entries(runtime).empty());
    EXPECT_TRUE(std::filesystem::exists(path));  // the original is never touched
}

TEST_F(AppUsageDatabaseTest, SnapshotsLiveInAFolderOnlyTheUserCanEnter) {
    const std::string path = AppUsageDatabase::databasePath(home);
    sqlite3_close(createDatabase(path));
    temp.write("home/Library/Application Support/Knowledge/knowledgeC.db-shm", "shm");

    auto copy = AppUsageDatabase::makeSnapshot(path);
    ASSERT_TRUE(copy);
    const std::filesystem::path folder = std::filesystem::path(*copy).parent_path();
    EXPECT_EQ(folder.parent_path(), runtime);
    EXPECT_EQ(folder.filename().string().find("vantry-knowledge-"), 0u);
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::exists(folder / "knowledgeC.db-shm"));
    EXPECT_FALSE(std::filesystem::exists(folder / "knowledgeC.db-wal"));
    EXPECT_EQ(AppUsageDatabase::query(*copy, true)->size(), 2u);
    AppUsageDatabase::removeSnapshot(*copy);
    EXPECT_FALSE(std::filesystem::exists(folder));

    // A copy that cannot be made leaves no folder behind.
    EXPECT_FALSE(AppUsageDatabase::makeSnapshot(temp / "missing.db"));
    EXPECT_TRUE(entries(runtime).empty());
}

TEST_F(AppUsageDatabaseTest, WithoutARuntimeFolderTheTemporaryFolderServes) {
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", "relative/folder");
    ScopedEnv temporary("TMPDIR", temp.mkdir("tmpdir"));
    EXPECT_EQ(AppUsageDatabase::snapshotParent(), temp / "tmpdir");
    ScopedEnv missing("XDG_RUNTIME_DIR", temp / "gone");
    EXPECT_EQ(AppUsageDatabase::snapshotParent(), temp / "tmpdir");
}

TEST_F(AppUsageDatabaseTest, PathsAreEncodedIntoTheUri) {
    const std::string odd = temp.mkdir("home/we?ird #100%") + "/usage.db";
    sqlite3_close(createDatabase(odd));
    auto dates = AppUsageDatabase::query(odd, false);
    ASSERT_TRUE(dates) << dates.error();
    EXPECT_EQ(dates->size(), 2u);
}

}  // namespace
}  // namespace appUsageDatabaseTest
}  // namespace vantry
