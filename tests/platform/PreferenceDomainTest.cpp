#include "platform/AtomicFile.h"
#include "platform/OwnFolders.h"
#include "platform/PreferenceDomain.h"
#include "support/FolderEntries.h"
#include "support/TestEnvironment.h"
#include "support/TinyFileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace vantry {
namespace preferenceDomainTest {
namespace {

using test::entriesStartingWith;

class PreferenceDomainTest : public ::testing::Test {
protected:
    void SetUp() override { PreferenceDomain::resetAllForTesting(); }
    void TearDown() override { PreferenceDomain::resetAllForTesting(); }
    test::TempFolder temp;
    test::ScopedEnv config{"XDG_CONFIG_HOME", temp / "config"};
};

TEST_F(PreferenceDomainTest, ValuesPersistAcrossAReloadFromTheFile) {
    auto dock = PreferenceDomain::named("com.apple.dock");
    EXPECT_EQ(PreferenceDomain::named("com.apple.dock"), dock);
    ASSERT_TRUE(dock->set("autohide", PropertyValue(true)));
    ASSERT_TRUE(dock->set("tilesize", PropertyValue(48)));
    EXPECT_EQ(dock->filePath(), temp / "config/vantry/com.apple.dock.plist");

    PreferenceDomain::resetAllForTesting();
    auto reloaded = PreferenceDomain::named("com.apple.dock");
    ASSERT_TRUE(reloaded->object("autohide"));
    EXPECT_TRUE(*reloaded->object("autohide")->asBool());
    EXPECT_EQ(*reloaded->object("tilesize")->asInteger(), 48);

    reloaded->remove("autohide");
    PreferenceDomain::resetAllForTesting();
    EXPECT_FALSE(PreferenceDomain::named("com.apple.dock")->hasObject("autohide"));
}

TEST_F(PreferenceDomainTest, EachDamagedVersionIsKeptAsideWithItsBytes) {
    const std::string folder = temp.mkdir("config/vantry");
    const std::string path = folder + "/com.example.broken.plist";
    // Two damaged versions within one second each keep a name of their own.
    for (const std::string bytes : {"<plist><dict><key>half", "<plist><dict><key>other half"}) {
        PreferenceDomain::resetAllForTesting();
        ASSERT_TRUE(writeFileAtomically(path, bytes));
        auto domain = PreferenceDomain::named("com.example.broken");
        EXPECT_TRUE(domain->dictionaryRepresentation().empty());
        EXPECT_TRUE(domain->set("fresh", PropertyValue(1)));
    }
    std::vector<std::string> kept;
    for (const auto& aside : entriesStartingWith(folder, "com.example.broken.plist.corrupt-")) {
        kept.push_back(readWholeFile(aside).value_or(""));
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"<plist><dict><key>half", "<plist><dict><key>other half"}));
}

TEST_F(PreferenceDomainTest, AFileThatCannotBeReadIsMovedAsideBeforeAnyWrite) {
    // Things that are there but cannot be read as a file; a pipe must not
    // hang the launch waiting for a writer.
    const std::string folder = temp.mkdir("config/vantry");
    std::filesystem::create_directories(folder + "/com.example.unreadable.plist/inside");
    ASSERT_EQ(::mkfifo((folder + "/com.example.piped.plist").c_str(), 0600), 0);
    for (const std::string domainName : {"com.example.unreadable", "com.example.piped"}) {
        auto domain = PreferenceDomain::named(domainName);
        EXPECT_TRUE(domain->set("k", PropertyValue(1))) << domainName;
        EXPECT_TRUE(std::filesystem::is_regular_file(domain->filePath())) << domainName;
        EXPECT_EQ(entriesStartingWith(folder, domainName + ".plist.unreadable-").size(), 1u) << domainName;
    }
    auto aside = entriesStartingWith(folder, "com.example.unreadable.plist.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(aside[0] + "/inside"));
}

TEST_F(PreferenceDomainTest, ADamagedFileOnAFullDiskIsStillKeptAside) {
    test::TinyFileSystem disk(temp / "config/vantry");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const std::string damaged = "<plist><dict><key>autohide</key><true/>";
    const std::string path = disk.folder() + "/com.example.full.plist";
    ASSERT_TRUE(writeFileAtomically(path, damaged));
    disk.fill();

    auto domain = PreferenceDomain::named("com.example.full");
    EXPECT_TRUE(domain->dictionaryRepresentation().empty());
    EXPECT_FALSE(domain->set("k", PropertyValue(std::string(8192, 'x'))));  // no room to write
    auto aside = entriesStartingWith(disk.folder(), "com.example.full.plist.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readWholeFile(aside[0]).value_or(""), damaged);

    // With room again the write lands, and the kept bytes are still there.
    std::filesystem::remove(disk.folder() + "/filler");
    EXPECT_TRUE(domain->synchronize());
    EXPECT_EQ(readWholeFile(aside[0]).value_or(""), damaged);
}

TEST_F(PreferenceDomainTest, WhenTheDamagedFileCannotBeKeptAsideItIsNeverWritten) {
    const std::string folder = temp.mkdir("config/vantry");
    const std::string path = folder + "/com.example.stuck.plist";
    const std::string damaged = "<plist><dict><key>tilesize";
    ASSERT_TRUE(writeFileAtomically(path, damaged));
    failKeepAsideForTesting(std::make_error_code(std::errc::read_only_file_system));
    auto domain = PreferenceDomain::named("com.example.stuck");
    EXPECT_TRUE(domain->dictionaryRepresentation().empty());
    failKeepAsideForTesting({});

    EXPECT_FALSE(domain->set("tilesize", PropertyValue(48)));
    EXPECT_TRUE(domain->hasObject("tilesize"));  // kept in memory for this run
    EXPECT_FALSE(domain->synchronize());
    EXPECT_TRUE(domain->removeAll());
    EXPECT_EQ(readWholeFile(path).value_or(""), damaged);
    EXPECT_TRUE(entriesStartingWith(folder, "com.example.stuck.plist.corrupt-").empty());
}

TEST_F(PreferenceDomainTest, ADamagedFileWrittenFromOutsideIsKeptAsideBeforeTheNextWrite) {
    // A hand edit with a typo: the values in use stay, and the edit's bytes
    // survive the next write of the app.
    auto domain = PreferenceDomain::named("com.example.edited");
    ASSERT_TRUE(domain->set("tilesize", PropertyValue(48)));
    const std::string edited = "<plist><dict><key>tilesize</key><integer>64</integer>";
    ASSERT_TRUE(writeFileAtomically(domain->filePath(), edited));
    EXPECT_TRUE(domain->reloadFromFile().empty());
    EXPECT_EQ(domain->object("tilesize"), PropertyValue(48));

    ASSERT_TRUE(domain->set("autohide", PropertyValue(true)));
    const std::string folder = temp / "config/vantry";
    auto aside = entriesStartingWith(folder, "com.example.edited.plist.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readWholeFile(aside[0]).value_or(""), edited);
    PreferenceDomain::resetAllForTesting();
    auto relaunched = PreferenceDomain::named("com.example.edited");
    EXPECT_EQ(relaunched->object("tilesize"), PropertyValue(48));
    EXPECT_EQ(relaunched->object("autohide"), PropertyValue(true));
}

TEST_F(PreferenceDomainTest, TheFirstReadRemovesOnlyThisDomainsStaleTemporaryFiles) {
    const std::string folder = temp.mkdir("config/vantry");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    const std::string own = temp.write("config/vantry/.com.example.tidy.plist.a1B2c3", "<plist");
    const std::string other = temp.write("config/vantry/.com.example.other.plist.a1B2c3", "<plist");
    std::filesystem::last_write_time(own, old);
    std::filesystem::last_write_time(other, old);
    auto domain = PreferenceDomain::named("com.example.tidy");
    EXPECT_FALSE(domain->hasObject("k"));
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(PreferenceDomainTest, UnsafeDomainNamesNeverBecomePaths) {
    for (const char* name : {"../escape", "a/b", ".hidden", ""}) {
        auto domain = PreferenceDomain::named(name);
        EXPECT_EQ(domain->filePath(), "") << name;
        EXPECT_FALSE(domain->set("k", PropertyValue(1))) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(temp / "config/escape.plist"));
}

TEST_F(PreferenceDomainTest, ObserversHearChangesButNotUnchangedWrites) {
    auto domain = PreferenceDomain::named("com.example.observed");
    std::vector<std::string> heard;
    int token = domain->observe([&](const std::string&, const std::string& key) { heard.push_back(key); });
    int globalToken = observeAllPreferenceDomains(
        [&](const std::string& name, const std::string& key) { heard.push_back(name + ":" + key); });
    domain->set("a", PropertyValue(1));
    domain->set("a", PropertyValue(1));  // unchanged
    domain->remove("missing");           // nothing to remove
    domain->remove("a");
    domain->stopObserving(token);
    stopObservingAllPreferenceDomains(globalToken);
    domain->set("b", PropertyValue(2));
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "com.example.observed:a", "a", "com.example.observed:a"}));
}

TEST_F(PreferenceDomainTest, ABatchWritesOnceWhenItCloses) {
    auto domain = PreferenceDomain::named("com.example.batch");
    {
        PreferenceDomain::Batch batch(*domain);
        domain->set("one", PropertyValue(1));
        domain->set("two", PropertyValue(2));
        EXPECT_FALSE(std::filesystem::exists(domain->filePath()));
    }
    EXPECT_TRUE(std::filesystem::exists(domain->filePath()));
    PreferenceDomain::resetAllForTesting();
    EXPECT_EQ(PreferenceDomain::named("com.example.batch")->dictionaryRepresentation().size(), 2u);
}

}  // namespace
}  // namespace preferenceDomainTest
}  // namespace vantry
