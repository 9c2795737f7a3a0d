/*
 * Feeds hand-made inputs to the code that decides whether a remembered app is back, moved, pending
 * or gone. Each weighing test fills an Input with records, disk contents, running identifiers,
 * Trash names and earlier waits, then reads the Verdict returned by weigh. Time is passed in as a
 * value, so a wait of many seconds is tested without sleeping. The pending map of one verdict goes
 * into the next Input, which is how a wait carries over, and recheckDelay turns that map into the
 * time until another weighing is due.
 */
#include "apps/DepartureWeighing.h"

#include <gtest/gtest.h>

namespace vantry {
namespace departureWeighingTest {
namespace {

using namespace std::chrono_literals;
using namespace DepartureWeighing;

// A fixed instant, large enough that t0 - 20s is still above zero, lets the rows hit the edge of
// the window exactly.
const Clock::time_point t0 = Clock::time_point(1000s);

AppLedgerRecord rec(std::string path, std::string name, std::optional<std::string> id,
                    std::optional<std::string> team = std::nullopt, double lastSeen = 100) {
    AppLedgerRecord r;
    r.bundlePath = std::move(path);
    r.identity.displayName = std::move(name);
    r.identity.bundleID = std::move(id);
    r.identity.teamID = std::move(team);
    // The cast drops any fraction, as std::chrono::seconds counts whole seconds: 100.9 would be
    // stored as 100.
    r.lastSeen = Date(std::chrono::seconds(static_cast<long>(lastSeen)));
    return r;
}

// Keeps the order of the records, so comparing with a vector also checks how the verdict was
// sorted.
std::vector<std::string> names(const std::vector<AppLedgerRecord>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.identity.displayName);
    return out;
}

TEST(DepartureWeighingTest, TrashedNamesAreOnlyItemsDirectlyInTheTrash) {
    // Two of the five paths count: Foo.app, and Bar.AppImage once its trailing slash is dropped.
    // inner.app lies one level deeper, /Applications/Foo.app is elsewhere, and the last path is
    // the Trash folder itself.
    const std::set<std::string> paths{"/h/.local/share/Trash/files/Foo.app", "/h/.local/share/Trash/files/Bar.AppImage/",
                                      "/h/.local/share/Trash/files/Dir/inner.app", "/Applications/Foo.app",
                                      "/h/.local/share/Trash/files"};
    EXPECT_EQ(trashedNames(paths, "/h/.local/share/Trash/files/"), (std::set<std::string>{"Bar.AppImage", "Foo.app"}));
    // Used as a plain prefix, an empty folder would match every path, so it has to yield no names.
    EXPECT_TRUE(trashedNames(paths, "").empty());
}

TEST(DepartureWeighingTest, ATrashedNameMatchesTheBundleOrACopyOfIt) {
    struct Case {
        const char* trashed;
        bool matches;
    } cases[] = {
        {"Foo.app", true},        {"foo.APP", true},        {"Foo 2.app", true},     {"Foo copy.app", true},
        {"Foo copy 3.app", true}, {"Foo Beta.app", false},  {"Foobar.app", false},   {"Foo 2.AppImage", false},
        {"Foo copyx.app", false}, {"Foo .app", false},      {"Foo.app.app", false},  {"<b>Foo</b>.app", false},
    };
    // Case is ignored, and a number, "copy" or "copy" with a number may follow the name after a
    // space. The extension must agree, so Foo copy 3.app matches while Foo 2.AppImage does not.
    for (const auto& c : cases) EXPECT_EQ(DepartureWeighing::nameMatchesBundle(c.trashed, "/Applications/Foo.app/"), c.matches) << c.trashed;
}

// One app per row, weighed once against what is on disk and what waited.
TEST(DepartureWeighingTest, EachRememberedAppIsBackMovedPendingOrGone) {
    struct Case {
        const char* label;
        AppLedgerRecord record;
        std::vector<BundleOnDisk> onDisk;
        std::optional<Pending> before;  // its earlier pending entry
        std::set<std::string> running;
        std::set<std::string> trashed;
        bool alreadyDeparted;
        // Expected
        const char* verdict;  // back, moved, pending, gone, skipped
        std::string movedTo;
        // Empty when no wait begins in this weighing. The row that has waited 19 seconds is
        // pending and still has no reason here, because its wait began earlier.
        std::optional<WaitReason> startedWaiting;
    };
    // The rows spell this identifier org.foo.foo and ORG.FOO.FOO, so a comparison that minds case
    // would fail them.
    const auto foo = rec("/Applications/Foo.app", "Foo", "org.foo.Foo", "TEAM1");
    const auto noid = rec("/home/u/Applications/Tool.AppImage", "Tool", std::nullopt);
    // The window is 20 seconds with its end included: 19 seconds is pending, 20 is gone. A name in
    // the Trash or a departed key skips the wait, but a running copy waits even when its name is
    // in the Trash. Sharing team and name counts as a move for Writer, not for the three letters
    // of Zed.
    const Case cases[] = {
        {"back at its path after waiting", foo, {{"/Applications/Foo.app", "org.foo.foo", "TEAM1", "Foo"}},
         Pending{foo, t0 - 5s, false}, {}, {}, false, "back", "", {}},
        {"moved: same identifier elsewhere", foo, {{"/opt/Foo.app", "ORG.FOO.FOO", std::nullopt, "Foo"}},
         std::nullopt, {}, {}, false, "moved", "/opt/Foo.app", {}},
        {"moved: same team and name", rec("/Applications/Writer.app", "Writer", "a.b", "TEAM1"),
         {{"/Applications/Writer Pro.app", "x.y", "TEAM1", "Writer"}}, std::nullopt, {}, {}, false, "moved",
         "/Applications/Writer Pro.app", {}},
        {"short name of the same team is no move", rec("/Applications/Zed.app", "Zed", "a.zed", "TEAM1"),
         {{"/Applications/Zed2.app", "b.zed", "TEAM1", "Zed"}}, std::nullopt, {}, {}, false, "pending", "",
         WaitReason::window},
        {"newly missing waits the window", noid, {}, std::nullopt, {}, {}, false, "pending", "", WaitReason::window},
        {"still inside the window", noid, {}, Pending{noid, t0 - 19s, false}, {}, {}, false, "pending", "", {}},
        {"window over", noid, {}, Pending{noid, t0 - 20s, false}, {}, {}, false, "gone", "", {}},
        {"seen arriving in the Trash", foo, {}, std::nullopt, {}, {"Foo copy.app"}, false, "gone", "", {}},
        {"running copy waits", foo, {}, std::nullopt, {"org.foo.foo"}, {"Foo.app"}, false, "pending", "",
         WaitReason::stillRunning},
        {"already departed is gone at once", noid, {}, std::nullopt, {}, {}, true, "gone", "", {}},
        {"system app never weighed", rec("/Applications/Maps.app", "Maps", "COM.Apple.Maps"), {}, std::nullopt, {},
         {}, false, "skipped", "", {}},
        {"this app never weighed", rec("/opt/Vantry.app", "Vantry", "com.dunmarrow.vantry"), {}, std::nullopt, {}, {},
         false, "skipped", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Input input;
        input.records = {c.record};
        input.onDisk = c.onDisk;
        input.now = t0;
        input.running = c.running;
        input.trashedNames = c.trashed;
        if (c.before) input.pending[c.record.bundlePath] = *c.before;
        if (c.alreadyDeparted) input.departedKeys.insert(c.record.bundlePath);
        // Capitalised differently from the identifier in the last row, which is skipped only if
        // the two are compared without case.
        input.ownBundleID = "Com.Dunmarrow.Vantry";
        const DepartureWeighing::Verdict v = weigh(input);
        // With a single record in the input, four empty lists mean that it was not weighed at all.
        const std::string verdict = !v.back.empty()      ? "back"
                                    : !v.moved.empty()   ? "moved"
                                    : !v.gone.empty()    ? "gone"
                                    : !v.pending.empty() ? "pending"
                                                         : "skipped";
        EXPECT_EQ(verdict, c.verdict);
        if (!v.moved.empty()) {
            EXPECT_EQ(v.moved.front().second, c.movedTo);
        }
        // Compares both ways, so an unexpected wait fails as well as a missing one.
        EXPECT_EQ(v.startedWaiting.empty(), !c.startedWaiting.has_value());
        if (c.startedWaiting && !v.startedWaiting.empty()) {
            EXPECT_EQ(v.startedWaiting.front().second, *c.startedWaiting);
        }
        EXPECT_EQ(v.waiting.size(), v.pending.size());
    }
}

TEST(DepartureWeighingTest, TheWaitKeepsItsStartUnlessTheAppStillRunsAndTrashSightingsStick) {
    const auto foo = rec("/Applications/Foo.app", "Foo", "org.foo.foo");
    Input input;
    input.records = {foo};
    input.now = t0;
    // The flag alone carries the Trash sighting, as trashedNames stays empty throughout this test.
    input.pending["/Applications/Foo.app"] = Pending{foo, t0 - 10s, true};
    input.running = {"org.foo.foo"};
    auto v = weigh(input);
    // Stops the test here on failure, since at() below would throw for a missing key.
    ASSERT_TRUE(v.pending.contains(foo.bundlePath));
    EXPECT_EQ(v.pending.at(foo.bundlePath).noticedAt, t0);  // restarted while it runs
    EXPECT_TRUE(v.pending.at(foo.bundlePath).inTheTrash);
    EXPECT_FALSE(recheckDelay(v.pending, t0, input.running));  // no timer: its exit brings the next weighing

    // It quit: seen in the Trash earlier, so it is gone at once.
    input.running.clear();
    input.pending = v.pending;
    // One second after the restarted wait the window is far from over, so only the carried Trash
    // flag can make the app gone.
    input.now = t0 + 1s;
    v = weigh(input);
    EXPECT_EQ(names(v.gone), std::vector<std::string>{"Foo"});
    EXPECT_TRUE(v.pending.empty());
}

TEST(DepartureWeighingTest, ATrashedItemUnderAnotherNameMatchesOnlyByTheIdentifierReadFromIt) {
    const auto foo = rec("/Applications/Foo.app", "Foo", "org.foo.Foo");
    Input input;
    input.records = {foo};
    input.now = t0;
    input.trashedNames = {"Renamed.app"};
    EXPECT_TRUE(weigh(input).gone.empty());
    // Maps the name in the Trash to the identifier read from that item. Another app's identifier
    // must count no more than the unknown name did.
    input.trashedBundleIDs = {{"Renamed.app", "org.other"}};
    EXPECT_TRUE(weigh(input).gone.empty());
    input.trashedBundleIDs = {{"Renamed.app", "org.foo.foo"}};
    EXPECT_EQ(names(weigh(input).gone), std::vector<std::string>{"Foo"});
}

TEST(DepartureWeighingTest, GoneAppsAreOrderedAndEarlierEntriesNotWeighedAreDropped) {
    Input input;
    input.now = t0;
    // Beta stands before Alpha with the same lastSeen of 50, so the expected order shows both
    // rules: latest seen first, then by name.
    input.records = {rec("/a/B.app", "Beta", "b", std::nullopt, 50), rec("/a/A.app", "Alpha", "a", std::nullopt, 50),
                     rec("/a/C.app", "Gamma", "c", std::nullopt, 90)};
    input.departedKeys = {"/a/A.app", "/a/B.app", "/a/C.app"};
    // No record has this path. If the entry were kept, it would pass from weighing to weighing
    // with nothing to settle it.
    input.pending["/a/Forgotten.app"] = Pending{rec("/a/Forgotten.app", "Forgotten", "f"), t0, false};
    const auto v = weigh(input);
    EXPECT_EQ(names(v.gone), (std::vector<std::string>{"Gamma", "Alpha", "Beta"}));
    EXPECT_TRUE(v.pending.empty());
}

TEST(DepartureWeighingTest, TheRecheckIsTimedToTheEarliestWindowEnd) {
    std::map<std::string, Pending> pending;
    pending["/x"] = Pending{rec("/x", "X", std::nullopt), t0, false};
    pending["/y"] = Pending{rec("/y", "Y", "run.me"), t0 - 15s, false};
    // The window of /y ends 5 seconds after t0, that of /x after 20. The earlier one counts, and
    // 250 ms are added so the recheck falls after the end.
    EXPECT_EQ(recheckDelay(pending, t0, {}), Clock::duration(5250ms));
    // A running app sets no timer, which leaves /x with 20000 + 250 ms.
    EXPECT_EQ(recheckDelay(pending, t0, {"run.me"}), Clock::duration(20250ms));
    // The earliest window ended 55 seconds before, so the plain sum would be negative; the delay
    // is held at 500 ms.
    EXPECT_EQ(recheckDelay(pending, t0 + 60s, {}), Clock::duration(500ms));  // due in the past
    EXPECT_FALSE(recheckDelay({}, t0, {}));
}

}  // namespace
}  // namespace departureWeighingTest
}  // namespace vantry
