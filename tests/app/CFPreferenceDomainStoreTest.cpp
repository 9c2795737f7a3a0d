#include "app/CFPreferenceDomainStore.h"

#include "platform/OwnFolders.h"
#include "platform/PreferenceDomain.h"
#include "platform/PropertyList.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace vantry {
namespace cfPreferenceDomainStoreTest {
namespace {

TEST(CFPreferenceDomainStoreTest, WritesReadsAndRemovesKeysOfADomain) {
    CFPreferenceDomainStore store;
    const std::string domain = "com.example.dock-test";
    EXPECT_FALSE(store.copyValue("autohide", domain));

    store.setValue("autohide", PreferenceValue::boolean(true), domain);
    store.setValue("tilesize", PreferenceValue::real(48.0), domain);
    store.setValue("orientation", PreferenceValue::string("left"), domain);
    ASSERT_TRUE(store.synchronize(domain));
    EXPECT_EQ(store.copyValue("autohide", domain), PreferenceValue::boolean(true));
    EXPECT_EQ(store.copyValue("tilesize", domain), PreferenceValue::real(48.0));

    // The domain's own file holds the values with their stored types.
    auto file = readPropertyListFile(PreferenceDomain::named(domain)->filePath());
    ASSERT_TRUE(file);
    EXPECT_EQ(*file->find("autohide"), PropertyValue(true));
    EXPECT_EQ(*file->find("orientation"), PropertyValue("left"));

    store.setValue("autohide", std::nullopt, domain);
    EXPECT_FALSE(store.copyValue("autohide", domain));
}

TEST(CFPreferenceDomainStoreTest, KeysOfOtherTypesReadAsNone) {
    const std::string domain = "com.example.typed-test";
    PreferenceDomain::named(domain)->set("recent", PropertyValue(PropertyValue::Array{"a"}));
    CFPreferenceDomainStore store;
    EXPECT_FALSE(store.copyValue("recent", domain));
}

TEST(CFPreferenceDomainStoreTest, ARefusedSynchronizeIsReported) {
    const std::string domain = "com.example.blocked-test";
    // A file where the preferences folder belongs: the domain can be neither
    // read nor written, and nothing may be written over it.
    test::TempFolder config;
    config.write("vantry", "not a folder");
    test::ScopedEnv home("XDG_CONFIG_HOME", config.path());
    CFPreferenceDomainStore store;
    store.setValue("key", PreferenceValue::integer(1), domain);
    Log::clearRecent();
    auto result = store.synchronize(domain);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), (PreferenceStoreError{PreferenceStoreError::Kind::synchronizeFailed, domain}));
    // One error line, in the store's category, naming the domain.
    std::vector<LogRecord> errors;
    for (const auto& record : Log::recent())
        if (record.level == LogLevel::error) errors.push_back(record);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].category, "system-prefs");
    EXPECT_NE(errors[0].message.find(domain), std::string::npos) << errors[0].message;
    EXPECT_EQ(store.perform([&] { return store.copyValue("key", domain); }), PreferenceValue::integer(1));
}

}  // namespace
}  // namespace cfPreferenceDomainStoreTest
}  // namespace vantry
