/*
 * Replaces a preference domain's file behind its back and checks that the watch reloads it, tells
 * observers about the keys that differ, and keeps the old values when the file can't be read.
 * Reloads arrive through the event loop, so each test waits with a time limit before looking at
 * the results.
 */
#include "DelegateHarness.h"

#include "app/services/PreferenceFileWatch.h"
#include "model/AppDefaults.h"
#include "model/services/SettingsState.h"
#include "platform/PreferenceDomain.h"
#include "platform/PropertyList.h"
#include "support/OnboardedPreferences.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace vantry {
namespace preferenceFileWatchTest {
namespace {

// Another program replacing the domain's file, the way editors and tools do.
void writeFromOutside(const PreferenceDomain& domain, const PropertyValue::Dictionary& values) {
    // Staged beside the real file so that the rename stays within one directory and swaps in a
    // complete file; a reader never meets a half-written one.
    std::string path = domain.filePath();
    std::string staged = path + ".outside";
    ASSERT_TRUE(writePropertyListFile(staged, PropertyValue(values)));
    ASSERT_EQ(std::rename(staged.c_str(), path.c_str()), 0);
}

TEST(PreferenceFileWatchTest, AnOutsideWriteReachesTheObserversOfTheKeysItChanged) {
    test::ensureApp();
    auto domain = PreferenceDomain::named("com.dunmarrow.vantry.watch-test");
    domain->set("kept", "same");
    domain->set("dropped", 1);
    std::vector<std::string> heard;
    int token = domain->observe([&](const std::string&, const std::string& key) { heard.push_back(key); });
    PreferenceFileWatch watch({domain});
    ASSERT_TRUE(watch.watching());
    QSignalSpy reloaded(&watch, &PreferenceFileWatch::reloaded);

    // The new file leaves out "dropped", adds "added" and keeps "kept" as it was, so exactly two
    // keys differ and a removed key counts as a change.
    writeFromOutside(*domain, {{"kept", "same"}, {"added", true}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.empty(); }, 10'000));
    // The order in which the keys are announced isn't part of what is tested.
    std::ranges::sort(heard);
    EXPECT_EQ(heard, (std::vector<std::string>{"added", "dropped"}));
    EXPECT_EQ(domain->object("added"), PropertyValue(true));
    EXPECT_FALSE(domain->hasObject("dropped"));

    // The domain's own writes are seen too but change nothing.
    heard.clear();
    // Earlier reloads are already counted, so the wait below looks for a further one.
    int before = reloaded.count();
    domain->set("kept", "changed here");
    ASSERT_EQ(heard, std::vector<std::string>{"kept"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return reloaded.count() > before; }, 10'000));
    // Still the one notice that set itself gave: the reload found the file equal to the values in
    // memory.
    EXPECT_EQ(heard.size(), 1u);
    // The observer holds a reference to heard, and removeAll would otherwise still report to it.
    domain->stopObserving(token);
    domain->removeAll();
}

TEST(PreferenceFileWatchTest, AFileThatCannotBeReadLeavesTheValuesInUse) {
    test::ensureApp();
    auto domain = PreferenceDomain::named("com.dunmarrow.vantry.watch-garbled");
    domain->set("key", "value");
    PreferenceFileWatch watch({domain});
    QSignalSpy reloaded(&watch, &PreferenceFileWatch::reloaded);
    {
        std::ofstream out(domain->filePath() + ".outside");
        out << "<plist><dict><key>key</key>";  // cut short
    }
    ASSERT_EQ(std::rename((domain->filePath() + ".outside").c_str(), domain->filePath().c_str()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reloaded.count() > 0; }, 10'000));
    EXPECT_EQ(domain->object("key"), PropertyValue("value"));
    domain->removeAll();
}

TEST(PreferenceFileWatchTest, AFeatureFlagSwitchedOnFromOutsideReachesTheSettings) {
    auto standard = test::onboardedPreferences();
    test::DelegateHarness harness;
    harness.launch();
    ASSERT_FALSE(harness.model().settings().features().contains(FeatureFlag::network));
    // The flag becomes the file's whole content, and the change has to travel from the watch to
    // the settings of the running application.
    writeFromOutside(*standard, {{"Feature.network", true}});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return harness.model().settings().features().contains(FeatureFlag::network); }, 10'000));
    standard->removeAll();
}

}  // namespace
}  // namespace preferenceFileWatchTest
}  // namespace vantry
