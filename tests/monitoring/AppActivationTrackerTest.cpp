/*
 * Follows the record of when each app was last in front, from the log itself through its stored
 * form to the tracker that feeds it. The tracker loads the log at start, and each change of front
 * then shows in the process state and is saved to a preference domain. Tests that use a store have
 * a domain of their own and empty it before and after, so no test sees another's entries. Times
 * are passed in or come from a clock the test sets, so stamps can be compared exactly.
 */
#include "ProcessFixtures.h"
#include "monitoring/services/AppActivationTracker.h"
#include "platform/Log.h"
#include "platform/PreferenceDomain.h"
#include "processes/AppActivationLog.h"
#include "processes/services/ProcessState.h"
#include "support/GenProperty.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vantry {
namespace appActivationTrackerTest {
namespace {

using namespace std::chrono_literals;

Date at(double referenceSeconds) { return dateFromReferenceSeconds(referenceSeconds); }

PropertyValue bytesValue(const std::string& text) { return PropertyValue(PropertyValue::Data(text.begin(), text.end())); }

// Reads the raw bytes without decoding them, so a test can look at stored values that are no valid
// log. A missing key and a value of another type both come back as an empty string.
std::string storedText(const PreferenceDomain& defaults, const char* key) {
    const auto value = defaults.object(key);
    if (!value || !value->asData()) return {};
    return std::string(value->asData()->begin(), value->asData()->end());
}

TEST(AppActivationLogTest, NoteStampsTheNewAppAndTheOneThatLostTheFront) {
    AppActivationLog log;
    // Fills the map directly, as a load would, and leaves frontmost unset. The first note
    // therefore has no app to stamp as leaving, and Old keeps 100. The second one stamps A for
    // leaving and B for arriving with the same moment, 300.
    log.lastInFront["/opt/Old.app"] = at(100);
    log.note("/opt/A.app", at(200));  // nothing was in front after the load
    EXPECT_EQ(log.lastInFront.at("/opt/Old.app"), at(100));
    EXPECT_EQ(log.lastInFront.at("/opt/A.app"), at(200));
    log.note("/opt/B.app", at(300));
    EXPECT_EQ(log.lastInFront.at("/opt/A.app"), at(300));
    EXPECT_EQ(log.lastInFront.at("/opt/B.app"), at(300));
    EXPECT_EQ(log.frontmost, std::optional<std::string>("/opt/B.app"));
}

TEST(AppActivationLogTest, AFullLogDropsTheOldestEntryForANewApp) {
    AppActivationLog log;
    // Fills the log to its limit with times 1000 to 1499, which makes app 0 the oldest.
    for (int i = 0; i < 500; ++i) log.lastInFront["/apps/" + std::to_string(i) + ".app"] = at(1000 + i);
    // With 250 in front, the note stamps two apps at 5000: the new one and 250, which leaves. Only
    // the new one adds an entry, so a single entry, app 0, has to go and app 1 stays.
    log.frontmost = "/apps/250.app";
    log.note("/apps/new.app", at(5000));
    EXPECT_EQ(log.lastInFront.size(), 500u);
    EXPECT_FALSE(log.lastInFront.contains("/apps/0.app"));
    EXPECT_EQ(log.lastInFront.at("/apps/new.app"), at(5000));
    EXPECT_EQ(log.lastInFront.at("/apps/250.app"), at(5000));
    EXPECT_TRUE(log.lastInFront.contains("/apps/1.app"));

    // A stored log of more than 500 is cut to the newest at the first note.
    AppActivationLog big;
    // The noted app is already among the 620, so no entry is added and 620 - 500 = 120 must go.
    // Those are 0 to 119, which makes 120 the oldest one kept.
    for (int i = 0; i < 620; ++i) big.lastInFront["/b/" + std::to_string(i)] = at(i);
    big.note("/b/619", at(700));
    EXPECT_EQ(big.lastInFront.size(), 500u);
    EXPECT_FALSE(big.lastInFront.contains("/b/119"));
    EXPECT_TRUE(big.lastInFront.contains("/b/120"));
}

TEST(AppActivationLogTest, StoredFormRoundTripsAndRejectsOtherShapes) {
    AppActivationLog log;
    // The quotes and angle brackets in the path need to survive encoding, and so does the half
    // second.
    log.lastInFront["/home/u/Applications/Odd \"<b>\" name.app"] = at(788'000'000.5);
    log.frontmost = "/x";
    const std::string text = log.encode();
    // What is in front holds only for the running session: it isn't written, and a decoded log has
    // nothing in front.
    EXPECT_EQ(text.find("frontmost"), std::string::npos);
    const auto back = AppActivationLog::decode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lastInFront, log.lastInFront);
    EXPECT_FALSE(back->frontmost);

    // One bad entry rejects the whole text: "/a" is fine in the row with "/b":null, yet nothing is
    // decoded. An object without lastInFront is rejected too, not read as an empty log.
    for (const char* bad : {"", "[]", "{}", R"({"lastInFront":[]})", R"({"lastInFront":{"/a":"yesterday"}})",
                            R"({"lastInFront":{"/a":1,"/b":null}})", "\xff\xfe"}) {
        EXPECT_FALSE(AppActivationLog::decode(bad)) << bad;
    }
}

TEST(AppActivationLogTest, UndecodableStoreLoadsEmptyAndKeepsTheFirstBadBytes) {
    PreferenceDomain defaults("com.dunmarrow.vantry.tests.activation.bad");
    defaults.removeAll();
    EXPECT_TRUE(AppActivationLog::load(defaults).lastInFront.empty());  // nothing stored
    EXPECT_FALSE(defaults.hasObject(AppActivationLog::kBackupKey));

    defaults.set(AppActivationLog::kStoreKey, bytesValue("first garbage"));
    // Emptied first, so that a matching line found below can only come from the load that follows.
    Log::clearRecent();
    EXPECT_TRUE(AppActivationLog::load(defaults).lastInFront.empty());
    EXPECT_EQ(storedText(defaults, AppActivationLog::kBackupKey), "first garbage");
    bool logged = false;
    for (const auto& line : Log::recent())
        logged = logged || (line.category == "process" && line.message.find("failed to decode") != std::string::npos);
    EXPECT_TRUE(logged);

    // A second bad value doesn't replace the backup, which already holds the first one.
    defaults.set(AppActivationLog::kStoreKey, bytesValue("{\"second\":1}"));
    EXPECT_TRUE(AppActivationLog::load(defaults).lastInFront.empty());
    EXPECT_EQ(storedText(defaults, AppActivationLog::kBackupKey), "first garbage");
    // The bad value stays until a save replaces it.
    EXPECT_EQ(storedText(defaults, AppActivationLog::kStoreKey), "{\"second\":1}");
    defaults.removeAll();
}

TEST(AppActivationTrackerTest, StartLoadsTheStoredLogAndEachChangeOfFrontIsSaved) {
    PreferenceDomain defaults("com.dunmarrow.vantry.tests.activation.tracker");
    defaults.removeAll();
    AppActivationLog stored;
    stored.lastInFront["/opt/Seen.app"] = at(10);
    stored.save(defaults);

    ProcessState state;
    Date now = at(1000);
    // The clock captures now by reference, so assigning now later moves the tracker's time.
    AppActivationTracker tracker(state, defaults, [&] { return now; });
    tracker.start();
    EXPECT_EQ(state.activation().lastInFront, stored.lastInFront);
    EXPECT_FALSE(state.activation().frontmost);

    int changes = 0;
    QObject::connect(&state, &ProcessState::activationChanged, [&] { ++changes; });
    tracker.noteFrontmost("/opt/A.app");
    EXPECT_EQ(changes, 1);
    // Reloads the domain before reading, so the check goes by what was stored.
    defaults.reloadForTesting();
    EXPECT_EQ(AppActivationLog::load(defaults).lastInFront.at("/opt/A.app"), at(1000));

    // Again in front: nothing stamped, nothing written.
    defaults.set(AppActivationLog::kStoreKey, bytesValue("sentinel"));
    now = at(2000);
    tracker.noteFrontmost("/opt/A.app");
    EXPECT_EQ(changes, 1);
    // Any save would have replaced the sentinel, so finding it intact shows that nothing was
    // written. A's time stays at 1000 although the clock already reads 2000.
    EXPECT_EQ(storedText(defaults, AppActivationLog::kStoreKey), "sentinel");
    EXPECT_EQ(state.activation().lastInFront.at("/opt/A.app"), at(1000));
    defaults.removeAll();
}

// What the window manager has in front, scan after scan: one of three apps,
// or a window that is no app's (none). Each app's time is the last moment
// it came to the front or left it, read off the sequence alone; the stored
// log, loaded as a relaunch loads it, holds the same times.
TEST(AppActivationTrackerTest, EachAppKeepsTheMomentItCameToOrLeftTheFront) {
    const std::vector<std::string> apps{"/opt/A.app", "/usr/share/applications/org.example.B.desktop", "/opt/C.app"};
    const auto run = test::runProperty("the front's times follow the window manager", [&] {
        PreferenceDomain defaults("com.dunmarrow.vantry.tests.activation.front");
        defaults.removeAll();
        ProcessState state;
        Date now = at(1000);
        AppActivationTracker tracker(state, defaults, [&] { return now; });
        tracker.start();
        // The upper bound is excluded, so a step is -1 for no app or 0 to 2 as an index into apps.
        // The vector may also be empty, which leaves the log as it was loaded.
        const auto steps = *rc::gen::container<std::vector<int>>(rc::gen::inRange(-1, 3));
        std::vector<std::optional<std::string>> fronts;
        std::vector<Date> times;
        for (int step : steps) {
            // At least one second passes per step, so no two steps share a time and a stamp points
            // to exactly one of them.
            now += std::chrono::seconds(*rc::gen::inRange(1, 600));
            fronts.push_back(step < 0 ? std::nullopt : std::optional<std::string>(apps[static_cast<std::size_t>(step)]));
            times.push_back(now);
            tracker.noteFront(fronts.back());
        }
        // By each app: the steps where it went from out of the front to in, or back.
        std::map<std::string, Date> expected;
        // Works out the expected times app by app, without the log's own logic. For the fronts A,
        // A, none, B, app A gets the first time and then the third, when it leaves; the repeat in
        // second place stamps nothing, and B gets the fourth. An app that never came to the front
        // has no entry.
        for (const std::string& app : apps) {
            bool inFront = false;  // nothing is in front after a load
            for (std::size_t index = 0; index < fronts.size(); ++index) {
                // An empty optional equals no path, so a window without an app counts as out of
                // the front for all three.
                const bool here = fronts[index] == app;
                if (here != inFront) expected[app] = times[index];
                inFront = here;
            }
        }
        RC_ASSERT(state.activation().lastInFront == expected);
        RC_ASSERT(state.activation().frontmost == (fronts.empty() ? std::nullopt : fronts.back()));
        defaults.reloadForTesting();
        RC_ASSERT(AppActivationLog::load(defaults).lastInFront == expected);
        defaults.removeAll();
    });
    EXPECT_TRUE(run.passed) << run.report;
}

TEST(AppActivationTrackerTest, APidMapsToItsBundleOrDesktopApplication) {
    auto bundled = test::proc(10, "Foo");
    bundled.executablePath = "/home/u/Applications/Foo.app/Contents/MacOS/Foo";
    auto desktop = test::proc(11, "gedit");
    auto plain = test::proc(12, "bash");
    const auto snapshot = test::snap({bundled, desktop, plain});
    // Knows gedit alone, so the answer for pid 10 must come from its executable path, cut after
    // "Foo.app". The plain bash process has neither a bundle nor a lookup result and maps to
    // nothing.
    ProcessAppLookup lookup = [](const TrackedProcess& process) -> std::optional<ProcessApp> {
        if (process.comm != "gedit") return std::nullopt;
        ProcessApp app;
        app.bundlePath = "/usr/share/applications/org.gnome.gedit.desktop";
        app.name = "Text Editor";
        return app;
    };
    EXPECT_EQ(AppActivationTracker::appOfPid(snapshot, 10, lookup),
              std::optional<std::string>("/home/u/Applications/Foo.app"));
    EXPECT_EQ(AppActivationTracker::appOfPid(snapshot, 11, lookup),
              std::optional<std::string>("/usr/share/applications/org.gnome.gedit.desktop"));
    EXPECT_FALSE(AppActivationTracker::appOfPid(snapshot, 12, lookup));
    EXPECT_FALSE(AppActivationTracker::appOfPid(snapshot, 99, lookup));  // not in the scan
}

}  // namespace
}  // namespace appActivationTrackerTest
}  // namespace vantry
