#include "disk/DiskServiceFixture.h"

#include "base/services/BackgroundLane.h"
#include "ui/ValueFormatting.h"

#include <unistd.h>
#include <cerrno>
#include <utime.h>

#include <algorithm>
#include <filesystem>

namespace vantry {
namespace diskServiceTrashTest {
namespace {

class RecordingFreeFlow final : public FreeFlowHandoff {
public:
    void setPreActionHealth(std::optional<int> score) override { held = score; }
    std::optional<int> takePreActionHealth() override { return std::exchange(held, std::nullopt); }
    void reportHealthAfterAction(int scoreBefore) override { reported.push_back(scoreBefore); }

    std::optional<int> held;
    std::vector<int> reported;
};

class DiskServiceTrashTest : public test::DiskServiceFixture {
protected:
    DiskServiceTrashTest() : trash(folder.mkdir("homes/ada/.Trash")) {
        parts().emptyTrashFolder = [this](const std::string& emptied) {
            emptiedFolders.push_back(emptied);
            gate.wait();
            return local;
        };
        parts().measureTrash = [this](const std::vector<std::string>&) {
            ++measurements;
            return reading;
        };
        parts().privilegedRemover = &helper;
        parts().helperApproved = [] { return true; };
    }
    // The job let through still reads this fixture's members.
    ~DiskServiceTrashTest() override {
        gate.open();
        drain();
    }

    // Moves the Trash folder's modification date.
    void touchTrash(int secondsLater) {
        ::utimbuf times{static_cast<time_t>(1'700'000'000 + secondsLater), static_cast<time_t>(1'700'000'000 + secondsLater)};
        ::utime(trash.c_str(), &times);
    }

    std::string trash;
    test::Gate gate;
    TrashCan::Result local;
    std::optional<BenchFolder> reading = BenchFolder{1'234, 2, std::nullopt, std::nullopt, {}};
    std::atomic<int> measurements = 0;
    std::vector<std::string> emptiedFolders;
    test::FakeHelper helper;
};

// The home's Trash is the freedesktop Trash: ~/.Trash stands for it, and a
// real ~/.Trash folder (the fixture's) is an ordinary folder, never emptied.
TEST_F(DiskServiceTrashTest, TheTrashIsTheFreedesktopTrashAndTheUsersOwnOnEveryDisk) {
    auto folders = DiskService::trashItemFolders(places);
    ASSERT_GE(folders.size(), 1u);
    EXPECT_EQ(folders[0], home + "/.local/share/Trash/files");
    EXPECT_EQ(std::count(folders.begin(), folders.end(), home + "/.Trash"), 0);
}

// ~/.Trash made a link to the freedesktop Trash is that Trash again: it is
// emptied and measured once, never reported as items that would not go.
class DiskServiceLinkedTrashTest : public test::DiskServiceFixture {};

TEST_F(DiskServiceLinkedTrashTest, AMacTrashLinkedToTheFreedesktopTrashIsEmptiedOnce) {
    folder.write("homes/ada/.local/share/Trash/files/a.bin", std::string(12'000, 'a'));
    folder.write("homes/ada/.local/share/Trash/info/a.bin.trashinfo", "[Trash Info]\nPath=/a.bin\n");
    ASSERT_EQ(::symlink((home + "/.local/share/Trash/files").c_str(), (home + "/.Trash").c_str()), 0);
    // Only this home's Trash folders: the machine's own disks stay out of the test.
    parts().trashFolders = [this] {
        std::vector<std::string> mine;
        for (const auto& each : DiskService::trashItemFolders(places)) {
            if (each.starts_with(home + "/")) mine.push_back(each);
        }
        return mine;
    };
    parts().emptyTrashFolder = nullptr;
    EXPECT_EQ(parts().trashFolders(), std::vector<std::string>{home + "/.local/share/Trash/files"});
    make().emptyTrash();
    ASSERT_TRUE(waitFor([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts[0].style, ToastStyle::success) << toasts[0].text;
    EXPECT_FALSE(std::filesystem::exists(home + "/.local/share/Trash/files/a.bin"));
}

TEST_F(DiskServiceTrashTest, AnEmptyingEndsInOneToastAndAFreshFigure) {
    RecordingFreeFlow flow;
    parts().freeFlow = &flow;
    parts().healthScore = [] { return std::optional<int>(71); };
    local.freedBytes = 3'000'000'000;
    local.needsAdministrator = {{trash + "/root-owned", 500}};
    helper.answer = [](const std::vector<std::string>& paths) {
        return std::optional(std::vector<PrivilegedRemovalResult>{{paths[0], true, {}, {}}});
    };
    disk().trash().setEmptyTrashPromptGB(2.0);
    make().emptyTrash();
    EXPECT_TRUE(disk().trash().emptyingTrash());
    EXPECT_EQ(flow.held, 71);
    gate.open();
    ASSERT_TRUE(waitFor([&] { return !toasts.empty(); }));
    EXPECT_FALSE(disk().trash().emptyingTrash());
    EXPECT_FALSE(disk().trash().emptyTrashPromptGB().has_value());
    ASSERT_EQ(helper.calls.size(), 1u);
    EXPECT_EQ(helper.calls[0].target, PrivilegedRemoval::Target::trashItem);
    EXPECT_EQ(toasts[0], (test::RecordedToast{"Trash emptied \u2014 " + formatByteCount(3'000'000'500) + " reclaimed.",
                                              ToastStyle::success, "trash"}));
    EXPECT_EQ(flow.reported, std::vector<int>{71});
    // The figure is read again after every emptying.
    ASSERT_TRUE(waitFor([&] { return model.overview().trash().has_value(); }));
    EXPECT_EQ(model.overview().trash()->bytes, 1'234);
    EXPECT_TRUE(model.overview().binReadAt().has_value());
}

// A Trash another account owns: the toast says whose it is and the chown
// that mends it, and asks for no grant.
TEST_F(DiskServiceTrashTest, AnUnreadableTrashSaysWhoseItIsAndTheFix) {
    local = TrashCan::Result::unreadable();
    local.readFailure = ReadFailure{trash + "/files", EACCES, std::string("root")};
    gate.open();
    make().emptyTrash();
    ASSERT_TRUE(waitFor([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts[0].text, local.readFailure->sentence("The Trash"));
    EXPECT_NE(toasts[0].text.find("belongs to root"), std::string::npos) << toasts[0].text;
    EXPECT_EQ(toasts[0].style, ToastStyle::error);
    EXPECT_FALSE(disk().trash().binNeedsGrant().has_value());
}

TEST_F(DiskServiceTrashTest, ASecondRequestWhileOneRunsJoinsIt) {
    local.needsAdministrator = {{trash + "/a", 1}, {trash + "/b", 2}};
    helper.answer = [](const std::vector<std::string>&) { return std::optional(std::vector<PrivilegedRemovalResult>{}); };
    make().emptyTrash();
    make().emptyTrash();
    gate.open();
    ASSERT_TRUE(waitFor([&] { return !toasts.empty(); }));
    settle();
    EXPECT_EQ(emptiedFolders.size(), 1u);
    EXPECT_EQ(helper.calls.size(), 1u);
    EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(DiskServiceTrashTest, ItemsForAnAdministratorWithoutTheHelperAskForIt) {
    parts().helperApproved = [] { return false; };
    local.needsAdministrator = {{trash + "/a", 1}, {trash + "/b", 2}};
    gate.open();
    make().emptyTrash();
    ASSERT_TRUE(waitFor([&] { return !toasts.empty(); }));
    EXPECT_TRUE(helper.calls.empty());
    EXPECT_EQ(disk().trash().binNeedsGrant(), PermissionID::privilegedHelper);
    EXPECT_EQ(toasts[0].text,
              "2 items were installed by an administrator \u2014 approve Vantry's background helper to remove them.");
}

TEST_F(DiskServiceTrashTest, TheTickReadsTheTrashOnlyWhenItChanged) {
    touchTrash(0);
    make().binTick();
    make().binTick();  // a re-read is running: nothing more
    ASSERT_TRUE(waitFor([&] { return !make().binRereadInFlight(); }));
    EXPECT_EQ(measurements.load(), 1);

    make().binTick();
    ASSERT_TRUE(waitFor([&] { return !make().binRereadInFlight(); }));
    EXPECT_EQ(measurements.load(), 1);  // unchanged

    // Changed, and the measurement fails: the figure stands and the next tick tries again.
    touchTrash(60);
    reading.reset();
    make().binTick();
    ASSERT_TRUE(waitFor([&] { return !make().binRereadInFlight(); }));
    EXPECT_EQ(measurements.load(), 2);
    EXPECT_EQ(model.overview().trash()->bytes, 1'234);
    reading = BenchFolder{99, 1, std::nullopt, std::nullopt, {}};
    make().binTick();
    ASSERT_TRUE(waitFor([&] { return !make().binRereadInFlight(); }));
    EXPECT_EQ(measurements.load(), 3);
    EXPECT_EQ(model.overview().trash()->bytes, 99);

    // While the Trash is emptied the tick starts nothing.
    touchTrash(120);
    disk().trash().setEmptyingTrash(true);
    make().binTick();
    EXPECT_FALSE(make().binRereadInFlight());
    disk().trash().setEmptyingTrash(false);
}

// A home that never had a Trash folder gives the look no stamp: the first
// tick still reads it, so the Trash card does not wait for the Disk page.
TEST_F(DiskServiceTrashTest, TheFirstTickReadsEvenATrashThatIsNotThereYet) {
    const std::string never = folder.path() + "/homes/bea/.local/share/Trash";
    parts().trashFolders = [never] { return std::vector<std::string>{never}; };
    reading = BenchFolder{};
    ASSERT_FALSE(model.overview().binReadAt());
    make().binTick();
    ASSERT_TRUE(waitFor([&] { return !make().binRereadInFlight(); }));
    EXPECT_EQ(measurements.load(), 1);
    EXPECT_TRUE(model.overview().binReadAt());
    EXPECT_EQ(model.overview().trash(), std::optional<BenchFolder>(BenchFolder{}));
    // Still no folder, nothing changed: no second measurement.
    make().binTick();
    ASSERT_TRUE(waitFor([&] { return !make().binRereadInFlight(); }));
    EXPECT_EQ(measurements.load(), 1);
}

TEST_F(DiskServiceTrashTest, TheTickNeitherQueuesBehindNorStartsWorkTheUserWaitsOn) {
    // Every user-initiated thread busy: the tick's look still goes through.
    test::Gate userWork;
    BackgroundLane& lane = BackgroundLane::shared();
    std::vector<QCoro::Task<>> busy;
    for (int i = 0; i < lane.userInitiatedPool().maxThreadCount(); ++i) {
        busy.push_back(runOffMain(QualityOfService::userInitiated, [&userWork] { userWork.wait(); }));
    }
    touchTrash(0);
    make().binTick();
    const bool finished = waitFor([&] { return !make().binRereadInFlight(); });
    userWork.open();
    EXPECT_TRUE(finished);
    EXPECT_EQ(measurements.load(), 1);
    for (auto& task : busy) QCoro::waitFor(task);
}

TEST_F(DiskServiceTrashTest, TheTickListsTheTrashFoldersOffTheMainThread) {
    // The list comes from the mount table, which the main thread never reads on a tick.
    std::atomic<int> onMain = 0;
    std::atomic<int> elsewhere = 0;
    auto folders = parts().trashFolders;
    parts().trashFolders = [&, folders] {
        ++(QThread::currentThread() == QCoreApplication::instance()->thread() ? onMain : elsewhere);
        return folders();
    };
    touchTrash(0);
    make().binTick();
    ASSERT_TRUE(waitFor([&] { return !make().binRereadInFlight(); }));
    EXPECT_EQ(measurements.load(), 1);
    EXPECT_EQ(onMain.load(), 0);
    EXPECT_EQ(elsewhere.load(), 1) << "listed once for the look and the measurement both";
}

}  // namespace
}  // namespace diskServiceTrashTest
}  // namespace vantry
