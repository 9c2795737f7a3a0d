/*
 * Drives the inventory service through a fake scanner, a fake desktop-entry lookup and a fake
 * launcher, so no installed browser is read or started. The fixture passes these in as callbacks
 * and reads results back from the shared state object, the recorded calls and the recent log
 * lines. Scans are coroutines that a test waits on, and a gate in the fake scanner can hold one
 * open while the test looks at the state in between. Page openings finish after the call returns,
 * so those tests poll the recorded calls under a mutex.
 */
#include "browsers/services/BrowserInventoryService.h"
#include "browsers/services/BrowserState.h"

#include "BrowserFixtures.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <future>
#include <mutex>

namespace vantry {
namespace browserServiceTest {
namespace {

using Kind = BrowserScanPhase::Kind;

// Builds a browser with one "Default" profile and the given number of extensions. Extension IDs
// are one letter repeated 32 times, starting at 'a', so a count of 2 gives "aaa…" and "bbb…". A
// count of 0 still leaves the profile in place.
DetectedBrowser browserNamed(std::string id, std::string name, int extensions) {
    DetectedBrowser browser{id, name, "bundle." + id, BrowserEngine::chromium, {}, {}};
    BrowserProfile profile;
    profile.directoryName = "Default";
    profile.displayName = "Default";
    browser.profiles.push_back(profile);
    for (int i = 0; i < extensions; ++i) {
        InstalledExtension extension;
        extension.extensionID = std::string(32, static_cast<char>('a' + i));
        extension.profileName = "Default";
        extension.browserID = id;
        browser.extensions.push_back(extension);
    }
    return browser;
}

// Answers a set inventory; optionally holds each scan until released.
class FakeScanner : public BrowserInventoryScanning {
public:
    // The call is counted before the gate is waited on, so a held scan already shows in calls. The
    // answer is read only after the gate opens and under the mutex, which lets a test replace it
    // while a scan is held. Without the scope flag the answer is ignored and a refusal is
    // returned.
    BrowserInventory scan(bool readsOtherAppData) const override {
        calls++;
        lastScope = readsOtherAppData;
        if (gate) gate->wait();
        if (!readsOtherAppData) return BrowserInventory::refused();
        std::lock_guard lock(mutex);
        return answer;
    }
    mutable std::atomic<int> calls{0};
    mutable std::atomic<bool> lastScope{false};
    // Must be set before a scan starts, since scan() reads it without the mutex. Once the promise
    // is fulfilled the future stays ready, so later scans pass straight through.
    std::optional<std::shared_future<void>> gate;
    mutable std::mutex mutex;
    BrowserInventory answer;
};

class BrowserServiceTest : public ::testing::Test {
protected:
    // The service is built last, after the application object is ensured and every callback is
    // filled in. The callbacks capture this and use the members below, which is why service is
    // also the last member declared: it is destroyed first, while those members still exist.
    BrowserServiceTest() {
        test::ensureApp();
        scanner->answer.browsers = {browserNamed("google-chrome", "Google Chrome", 2), browserNamed("firefox", "Firefox", 1)};
        BrowserInventoryServiceParts parts;
        parts.state = &state;
        parts.scanner = scanner;
        // Asked through a callback instead of copied as a value, so a test can change scope
        // between two scans of the same service.
        parts.readsOtherAppData = [this] { return scope.load(); };
        // The ID is recorded before the entry is checked, so a lookup that finds nothing can still
        // be observed by a test.
        parts.desktopEntry = [this](const std::string& id) -> std::optional<DesktopEntry> {
            std::lock_guard lock(launches);
            askedFor.push_back(id);
            if (!entry) return std::nullopt;
            return entry;
        };
        parts.launch = [this](const std::string& executable, const std::vector<std::string>& arguments) {
            std::lock_guard lock(launches);
            launched.emplace_back(executable, arguments);
            return true;
        };
        service = std::make_unique<BrowserInventoryService>(std::move(parts));
    }

    // Counts by prefix and only in the "browser" category. The log is not owned by the fixture, so
    // tests clear it before the action whose lines they count.
    int logLines(std::string_view start) const {
        int count = 0;
        for (const auto& record : Log::recent()) {
            if (record.category == "browser" && record.message.starts_with(start)) ++count;
        }
        return count;
    }

    BrowserState state;
    std::shared_ptr<FakeScanner> scanner = std::make_shared<FakeScanner>();
    std::atomic<bool> scope{true};
    std::optional<DesktopEntry> entry;
    std::mutex launches;
    std::vector<std::string> askedFor;
    std::vector<std::pair<std::string, std::vector<std::string>>> launched;
    std::unique_ptr<BrowserInventoryService> service;
};

TEST_F(BrowserServiceTest, AScanRunsAndPublishes) {
    EXPECT_EQ(state.scanPhase().kind, Kind::notRead);
    std::vector<bool> scanningSeen;
    // Records the scanning flag at each signal, so the first element shows what listeners saw when
    // the scan began, not just the final state.
    QObject::connect(&state, &BrowserState::scanChanged, [&] { scanningSeen.push_back(state.scanning()); });
    QCoro::waitFor(service->scan());
    EXPECT_EQ(scanningSeen.front(), true);
    EXPECT_FALSE(state.scanning());
    EXPECT_TRUE(state.scanned());
    EXPECT_EQ(state.detected().size(), 2u);
    EXPECT_TRUE(scanner->lastScope);
    // The phase carries totals over all browsers: 2 browsers, and 2 + 1 = 3 extensions from the
    // fixture's inventory.
    EXPECT_EQ(state.scanPhase(), (BrowserScanPhase{Kind::read, 2, 3, {}}));
}

TEST_F(BrowserServiceTest, AScanDuringAScanReturnsAtOnce) {
    Log::clearRecent();
    std::promise<void> release;
    scanner->gate = release.get_future().share();
    // scan() comes back here while the scanner is blocked on the gate, so scanning must already be
    // set when the call returns. That flag is what the second scan runs into.
    auto first = service->scan();
    ASSERT_TRUE(state.scanning());
    QCoro::waitFor(service->scan());  // returns while the first still runs
    EXPECT_TRUE(state.scanning());
    EXPECT_FALSE(state.scanned());
    release.set_value();
    QCoro::waitFor(std::move(first));
    // One scanner call and one log line show that the second request was dropped, neither queued
    // nor run after the first.
    EXPECT_EQ(scanner->calls, 1);
    EXPECT_EQ(logLines("browser scan: 2 browser(s), 3 extension(s), 0 unreadable"), 1);
    EXPECT_TRUE(state.scanned());
}

TEST_F(BrowserServiceTest, ARescanKeepsTheOldInventoryUntilItPublishes) {
    QCoro::waitFor(service->scan());
    std::promise<void> release;
    scanner->gate = release.get_future().share();
    {
        // The lock is needed because the scanner reads answer while a scan runs apart from the
        // test's own thread.
        std::lock_guard lock(scanner->mutex);
        scanner->answer.browsers = {browserNamed("brave", "Brave", 0)};
    }
    auto rescan = service->scan();
    // The phase has moved on to reading, yet the two browsers of the first scan are still listed.
    // The new single-browser list replaces them only after the gate opens.
    EXPECT_EQ(state.scanPhase().kind, Kind::reading);
    EXPECT_EQ(state.detected().size(), 2u);
    release.set_value();
    QCoro::waitFor(std::move(rescan));
    ASSERT_EQ(state.detected().size(), 1u);
    EXPECT_EQ(state.detected()[0].name, "Brave");
}

TEST_F(BrowserServiceTest, ARefusedScanEmptiesTheLists) {
    // A first successful scan fills the lists, so their emptiness later comes from the refusal and
    // not from a fresh state.
    QCoro::waitFor(service->scan());
    ASSERT_FALSE(state.detected().empty());
    Log::clearRecent();
    scope = false;
    QCoro::waitFor(service->scan());
    EXPECT_FALSE(scanner->lastScope);
    EXPECT_TRUE(state.detected().empty());
    EXPECT_TRUE(state.unreadable().empty());
    EXPECT_TRUE(state.accessRefused());
    EXPECT_EQ(state.scanPhase().kind, Kind::refused);
    EXPECT_EQ(logLines("browser scan refused: the grant that opens other apps' folders is not held"), 1);
}

TEST_F(BrowserServiceTest, OpeningAnExtensionPageStartsItsBrowserWithTheAddress) {
    test::TempFolder temp;
    const std::string program = temp.write("bin/microsoft-edge", "#!/bin/sh\n");
    ::chmod(program.c_str(), 0755);
    // The entry has to be in place before the page is opened, since the lookup callback returns
    // whatever it holds at that moment.
    entry.emplace();
    entry->exec = program + " %U";
    Log::clearRecent();

    DetectedBrowser edge{"microsoft-edge", "Microsoft Edge", "com.microsoft.edgemac", BrowserEngine::chromium, {}, {}};
    InstalledExtension extension;
    extension.extensionID = std::string(32, 'm');
    service->openExtensionsPage(extension, edge);
    QTRY_VERIFY_WITH_TIMEOUT(([this] {
                                 std::lock_guard lock(launches);
                                 return !launched.empty();
                             }()),
                             5000);
    {
        // This block releases the mutex before the next poll, whose condition locks the same
        // non-recursive mutex from this thread. The expected arguments begin with the program path
        // itself, and the "%U" of the entry is gone, replaced by the page address.
        std::lock_guard lock(launches);
        EXPECT_EQ(askedFor, std::vector<std::string>{"microsoft-edge"});
        EXPECT_EQ(launched[0].first, program);
        EXPECT_EQ(launched[0].second,
                  (std::vector<std::string>{program, "edge://extensions/?id=" + extension.extensionID}));
    }
    EXPECT_EQ(logLines("opening microsoft-edge to its extensions page"), 1);

    // A browser without an installed entry starts nothing.
    entry.reset();
    DetectedBrowser firefox{"firefox", "Firefox", "org.mozilla.firefox", BrowserEngine::gecko, {}, {}};
    service->openExtensionsPage(extension, firefox);
    QTRY_VERIFY_WITH_TIMEOUT(([this] {
                                 std::lock_guard lock(launches);
                                 return askedFor.size() == 2;
                             }()),
                             5000);
    // The lookup is recorded before any launch could follow, so a short extra wait gives a wrong
    // launch time to appear. The count then stays at the one launch made for Edge.
    QTest::qWait(50);
    std::lock_guard lock(launches);
    EXPECT_EQ(launched.size(), 1u);
}

// WebKit is turned away before the desktop entry is even looked up, so askedFor stays empty as
// well as the log.
TEST_F(BrowserServiceTest, AWebKitBrowserOpensNothingAndLogsNothing) {
    Log::clearRecent();
    DetectedBrowser safari{"safari", "Safari", "com.apple.Safari", BrowserEngine::webkit, {}, {}};
    service->openExtensionsPage(InstalledExtension{}, safari);
    QTest::qWait(50);
    std::lock_guard lock(launches);
    EXPECT_TRUE(askedFor.empty());
    EXPECT_EQ(logLines("opening"), 0);
}

}  // namespace
}  // namespace browserServiceTest
}  // namespace vantry
