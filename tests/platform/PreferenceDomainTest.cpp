#include "platform/AtomicFile.h"
#include "platform/OwnFolders.h"
#include "platform/PreferenceDomain.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace {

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

TEST_F(PreferenceDomainTest, ADamagedFileIsKeptAsideAndTheDomainStartsEmpty) {
    std::filesystem::create_directories(temp / "config/vantry");
    std::string path = temp / "config/vantry/com.example.broken.plist";
    ASSERT_TRUE(writeFileAtomically(path, "<plist><dict><key>half"));
    auto domain = PreferenceDomain::named("com.example.broken");
    EXPECT_TRUE(domain->dictionaryRepresentation().empty());

    bool keptAside = false;
    for (auto& entry : std::filesystem::directory_iterator(temp / "config/vantry")) {
        if (entry.path().filename().string().starts_with("com.example.broken.plist.corrupt-")) keptAside = true;
    }
    EXPECT_TRUE(keptAside);
}

TEST_F(PreferenceDomainTest, AFileThatCannotBeReadIsMovedAsideBeforeAnyWrite) {
    // Something that is there but cannot be read as a file.
    std::string path = temp / "config/vantry/com.example.unreadable.plist";
    std::filesystem::create_directories(path + "/inside");
    auto domain = PreferenceDomain::named("com.example.unreadable");
    EXPECT_TRUE(domain->set("k", PropertyValue(1)));

    std::vector<std::string> aside;
    for (auto& entry : std::filesystem::directory_iterator(temp / "config/vantry")) {
        auto name = entry.path().filename().string();
        if (name.starts_with("com.example.unreadable.plist.unreadable-")) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(aside[0] + "/inside"));
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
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
}  // namespace vantry
