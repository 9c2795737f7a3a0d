#include "processes/AppQuit.h"

#include "processes/SuspensionManager.h"
#include "processes/services/ProcessService.h"
#include "processes/services/ProcessState.h"

#include "support/DesktopClients.h"
#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"
#include "support/VirtualDisplay.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace vantry {
namespace appQuitTest {
namespace {

using namespace std::chrono_literals;

// Seams that answer from a table: the windows each pid owns, which of them
// the window manager still lists, and whether the display answers.
struct TableSeams {
    std::map<std::int32_t, std::vector<std::uint32_t>> windowsOf;
    std::set<std::uint32_t> closing;  // closed as soon as they are asked
    bool answers = true;
    bool listReadable = true;
    std::mutex lock;
    std::set<std::uint32_t> closed;

    AppQuitSeams seams() {
        AppQuitSeams out;
        out.closeWindows = [this](const std::vector<std::int32_t>& pids) {
            std::lock_guard guard(lock);
            WindowCloseRequest request;
            request.answered = answers;
            for (auto pid : pids) {
                for (auto id : windowsOf[pid]) {
                    request.asked.push_back(id);
                    if (closing.contains(id)) closed.insert(id);
                }
            }
            return request;
        };
        out.openWindows = [this]() -> std::optional<std::vector<std::uint32_t>> {
            std::lock_guard guard(lock);
            if (!listReadable) return std::nullopt;
            std::vector<std::uint32_t> listed;
            for (const auto& [pid, ids] : windowsOf)
                for (auto id : ids)
                    if (!closed.contains(id)) listed.push_back(id);
            return listed;
        };
        return std::move(out).filled();
    }
};

TEST(AppQuit, WhatWasAskedIsReadBackFromTheProcessTableAndTheWindowList) {
    struct Case {
        const char* what;
        bool windows;        // the copy owns a window
        bool windowCloses;   // the window manager closes it
        bool answers;        // the display answered the round trip
        bool listReadable;   // the window list can be read back
        bool settled;        // what the read-back says
        bool tidying;        // rid of its windows but still running
        bool signalled;      // the copy was sent SIGTERM
    };
    const Case cases[] = {
        {"no window: SIGTERM, gone", false, false, true, true, true, false, true},
        {"its window closed", true, true, true, true, true, true, false},
        {"a window manager that never closes it", true, false, true, true, false, false, false},
        {"the window list is lost after the ask", true, true, true, false, false, false, false},
        {"the display never answered the ask", true, false, false, true, true, false, true},
    };
    for (const auto& c : cases) {
        test::SleepingChild copy;
        TableSeams table;
        if (c.windows) table.windowsOf[copy.pid()] = {7001, 7002};
        if (c.windowCloses) table.closing = {7001, 7002};
        table.answers = c.answers;
        table.listReadable = c.listReadable;
        const AppQuitSeams seams = table.seams();
        const AppQuitAsk ask = askToQuit({copy.token()}, seams);
        ASSERT_EQ(ask.asked.size(), 1u) << c.what;
        EXPECT_EQ(ask.windows.contains(copy.pid()), c.windows && c.answers) << c.what;
        const AppQuitReading reading = waitForQuit(ask, seams, 2s, 20ms);
        EXPECT_EQ(reading.settled(), c.settled) << c.what;
        EXPECT_EQ(reading.tidying, c.tidying ? std::vector<ProcessToken>{copy.token()} : std::vector<ProcessToken>{})
            << c.what;
        EXPECT_EQ(reading.windowsUnread, c.windows && c.answers && !c.listReadable) << c.what;
        if (c.signalled) EXPECT_TRUE(copy.waitUntilEnded()) << c.what;
        else EXPECT_FALSE(copy.ended()) << c.what;
    }

    // A pid reused since the look, and a token without its start time: left alone.
    test::SleepingChild reused;
    test::SleepingChild unproven;
    TableSeams table;
    const ProcessToken stale{reused.pid(), reused.token().startTime + 1};
    const AppQuitAsk ask = askToQuit({stale, ProcessToken{unproven.pid(), 0}}, table.seams());
    EXPECT_TRUE(ask.asked.empty());
    EXPECT_EQ(ask.goneBefore, (std::vector<ProcessToken>{stale}));
    EXPECT_EQ(ask.refused, (std::vector<ProcessToken>{{unproven.pid(), 0}}));
    QTest::qWait(50);
    EXPECT_FALSE(reused.ended());
    EXPECT_FALSE(unproven.ended());

    // A process that exits while the read-back waits settles it.
    test::SleepingChild leaving;
    table.windowsOf[leaving.pid()] = {8001};
    const AppQuitAsk windowed = askToQuit({leaving.token()}, table.seams());
    leaving.end();
    EXPECT_TRUE(waitForQuit(windowed, table.seams(), 2s, 20ms).settled());

    // Windows closed at once, the process leaving a moment later: the
    // read-back waits for it, so the quit is said once it has gone.
    test::SleepingChild tidying;
    table.windowsOf[tidying.pid()] = {8002};
    table.closing.insert(8002);
    const ProcessToken tidyingToken = tidying.token();
    const AppQuitAsk closed = askToQuit({tidyingToken}, table.seams());
    std::thread leave([&] {
        std::this_thread::sleep_for(150ms);
        tidying.end();
    });
    const AppQuitReading read = waitForQuit(closed, table.seams(), 10s, 20ms);
    const bool goneWhenRead = !isProcessAlive(tidyingToken);
    leave.join();
    EXPECT_TRUE(read.gone());
    EXPECT_TRUE(goneWhenRead);
}

// A process service over a real display: the quit's words are read back
// from the X server's window list and the process table.
class LiveQuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        if (display.name().empty()) GTEST_SKIP() << "no virtual X server here";
        wm = std::make_unique<test::WindowManagerProcess>(display.name());
        ASSERT_TRUE(wm->running()) << wm->failure();
        registry = std::make_shared<SuspensionManager>(folder / "suspended.json");
        ProcessServiceParts parts;
        parts.process = &state;
        parts.suspension = registry;
        parts.showToast = [this](const std::string& text, ToastStyle, std::optional<std::string>) {
            toasts.push_back(text);
            // What was true when it was said.
            aliveWhenSaid.push_back(client && client->alive());
        };
        const std::string name = display.name();
        parts.closeWindows = [name](const std::vector<std::int32_t>& pids) { return closeWindowsOwnedBy(pids, name); };
        parts.openWindows = [name] { return clientWindows(name); };
        parts.timings.quitReadBack = 1500ms;
        parts.timings.quitFollowUp = 1500ms;
        parts.timings.quitGraceSeconds = 0.2;
        service = std::make_unique<ProcessService>(std::move(parts));
    }
    void scanned(const ProcessToken& token) {
        TrackedProcess process;
        process.pid = token.pid;
        process.startTime = token.startTime;
        state.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), {process}));
    }
    bool waitForToasts(std::size_t count) {
        return QTest::qWaitFor([&] { return toasts.size() >= count; }, 20'000) && toasts.size() == count;
    }

    test::VirtualDisplay display;
    std::unique_ptr<test::WindowManagerProcess> wm;
    test::TempFolder folder;
    ProcessState state;
    std::shared_ptr<SuspensionManager> registry;
    std::unique_ptr<ProcessService> service;
    std::unique_ptr<test::XClientChild> client;
    std::vector<std::string> toasts;
    std::vector<bool> aliveWhenSaid;
};

TEST_F(LiveQuitTest, AWindowThatClosesIsSaidQuitOnlyAfterItIsGone) {
    client = std::make_unique<test::XClientChild>(display.name(), true);
    ASSERT_TRUE(client->shown(display.name())) << "the client's window never appeared";
    scanned(client->token());
    service->quitApp("Notes", false, "/usr/share/applications/notes.desktop", {client->token()});
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts, (std::vector<std::string>{"Quit Notes"}));
    EXPECT_EQ(aliveWhenSaid, (std::vector<bool>{false})) << "said only once the process was gone";
}

TEST_F(LiveQuitTest, AWindowThatIgnoresTheCloseIsAskedThenStillOpen) {
    client = std::make_unique<test::XClientChild>(display.name(), false);
    ASSERT_TRUE(client->shown(display.name())) << "the client's window never appeared";
    scanned(client->token());
    service->quitApp("Notes", false, "/usr/share/applications/notes.desktop", {client->token()});
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[0], "Asked Notes to quit");
    EXPECT_EQ(toasts[1], "Notes is still open, perhaps asking to save. Quit it again to end it without saving.");
    EXPECT_TRUE(client->alive());
    // The stronger quit ends it, and only then is it said.
    service->quitApp("Notes", false, "/usr/share/applications/notes.desktop", {client->token()});
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2], "Quit Notes");
    EXPECT_FALSE(aliveWhenSaid[2]);
}

}  // namespace
}  // namespace appQuitTest
}  // namespace vantry
