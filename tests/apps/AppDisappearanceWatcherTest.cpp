#include "apps/PackageStateMemo.h"
#include "apps/services/AppDisappearanceWatcher.h"
#include "platform/OwnFileChanges.h"
#include "platform/Places.h"
#include "removal/DisposalFunnel.h"
#include "support/FixturePrefix.h"
#include "support/GenProperty.h"
#include "support/MountSandbox.h"
#include "support/PrivatePackageSystem.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

namespace vantry {
namespace appDisappearanceWatcherTest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Paths = std::set<std::string>;

// A watcher over a temporary Applications folder and Trash, recording each delivery.
struct WatchFixture : ::testing::Test {
    WatchFixture() {
        test::ensureApp();
        OwnFileChanges::resetForTesting();
        apps = tree.mkdir("Applications");
        trash = tree.mkdir("Trash/files");
    }
    void startWatching(std::chrono::milliseconds latency = 300ms) {
        watcher = std::make_unique<AppDisappearanceWatcher>(latency);
        watcher->start({apps, trash}, [this](const Paths& paths) { deliveries.push_back(paths); });
        ASSERT_TRUE(watcher->watching());
    }
    // Every path delivered so far, waiting until `path` is among them.
    bool waitFor(const std::string& path) {
        return QTest::qWaitFor([&] {
            for (const auto& d : deliveries)
                if (d.contains(path)) return true;
            return false;
        }, 10000);
    }
    Paths everything() const {
        Paths all;
        for (const auto& d : deliveries) all.insert(d.begin(), d.end());
        return all;
    }

    test::TempFolder tree;
    std::string apps, trash;
    std::unique_ptr<AppDisappearanceWatcher> watcher;
    std::vector<Paths> deliveries;
};

TEST_F(WatchFixture, CreationsDeletionsRenamesAndMovesToTheTrashAreDelivered) {
    startWatching();
    const std::string app = apps + "/Tool.AppImage";
    tree.write("Applications/Tool.AppImage", "x");
    ASSERT_TRUE(waitFor(app));

    fs::rename(app, apps + "/Renamed.AppImage");
    ASSERT_TRUE(waitFor(apps + "/Renamed.AppImage"));
    EXPECT_TRUE(everything().contains(app));  // the old name too

    // A bundle dragged to the Trash: its old place and its new one.
    tree.mkdir("Applications/Foo.app/Contents");
    ASSERT_TRUE(waitFor(apps + "/Foo.app"));
    fs::rename(apps + "/Foo.app", trash + "/Foo.app");
    ASSERT_TRUE(waitFor(trash + "/Foo.app"));

    fs::remove(apps + "/Renamed.AppImage");
    ASSERT_TRUE(QTest::qWaitFor([&] { return deliveries.back().contains(apps + "/Renamed.AppImage"); }, 10000));
    // Nothing inside a bundle is watched: only the folders' own entries.
    for (const auto& path : everything()) {
        EXPECT_TRUE(fs::path(path).parent_path() == apps || fs::path(path).parent_path() == trash) << path;
    }
}

// flatpak marks an installation changed by setting its `.changed`'s times
// in place: a change only to a watch that follows touches, and the file
// itself is what changed.
TEST_F(WatchFixture, AFileTouchedInPlaceIsAChangeOnlyWhereTouchesAreFollowed) {
    const std::string marker = tree.write("Applications/.changed");
    for (bool touches : {false, true}) {
        SCOPED_TRACE(touches ? "following touches" : "not following touches");
        deliveries.clear();
        watcher = std::make_unique<AppDisappearanceWatcher>(50ms);
        if (touches) watcher->followTouches();
        watcher->start({apps}, [this](const Paths& paths) { deliveries.push_back(paths); });
        ASSERT_TRUE(watcher->watching());
        ASSERT_EQ(::utimensat(AT_FDCWD, marker.c_str(), nullptr, 0), 0);
        // A write after the touch shows the watch answers at all, and where the touch would have come.
        tree.write("Applications/later");
        ASSERT_TRUE(waitFor(apps + "/later"));
        EXPECT_EQ(everything().contains(marker), touches);
    }
}

TEST_F(WatchFixture, ThisProcessesOwnMovesAreDroppedWhileOthersStillCount) {
    startWatching();
    tree.mkdir("Applications/Own.app");
    tree.mkdir("Applications/Theirs.app");
    ASSERT_TRUE(waitFor(apps + "/Theirs.app"));
    deliveries.clear();

    OwnFileChanges::note(apps + "/Own.app");
    OwnFileChanges::note(trash + "/Own.app");
    fs::rename(apps + "/Own.app", trash + "/Own.app");
    fs::remove(apps + "/Theirs.app");
    ASSERT_TRUE(waitFor(apps + "/Theirs.app"));
    QTest::qWait(600);  // past one gathering window
    EXPECT_FALSE(everything().contains(apps + "/Own.app"));
    EXPECT_FALSE(everything().contains(trash + "/Own.app"));

    // A note lapses after five seconds.
    const auto later = OwnFileChanges::Clock::now() + 6s;
    EXPECT_FALSE(OwnFileChanges::isOwn(apps + "/Own.app", later));
    EXPECT_TRUE(OwnFileChanges::isOwn(apps + "/Own.app/Contents/Info.plist"));
    EXPECT_FALSE(OwnFileChanges::isOwn(apps + "/Own.application"));
}

TEST(OwnRemovalsTest, WhatTheFunnelMovesToTheTrashNeverReachesTheWatch) {
    test::ensureApp();
    OwnFileChanges::resetForTesting();
    test::TempFolder temp;
    const std::string apps = temp.mkdir("home/Applications");
    const std::string files = temp.mkdir("home/.local/share/Trash/files");
    temp.mkdir("home/.local/share/Trash/info");
    temp.write("home/Applications/Tool.AppImage", "x");
    Places::Sources sources;
    sources.home = temp / "home";
    sources.systemRoot = temp.mkdir("root");
    sources.uid = ::getuid();
    const Places places(sources);
    const auto context = DisposalFunnel::Context::forPlaces(places);

    std::vector<Paths> deliveries;
    AppDisappearanceWatcher watcher(200ms);
    watcher.start({apps, files}, [&](const Paths& paths) { deliveries.push_back(paths); });
    DisposalFunnel::Request request;
    request.path = apps + "/Tool.AppImage";
    request.lane = CleanDisposal::trash;
    ASSERT_TRUE(DisposalFunnel::dispose(request, context).removed());
    ASSERT_TRUE(fs::exists(files + "/Tool.AppImage"));
    temp.write("home/Applications/marker", "m");  // another writer's change
    ASSERT_TRUE(QTest::qWaitFor([&] { return !deliveries.empty(); }, 10000));
    QTest::qWait(400);
    for (const auto& d : deliveries) EXPECT_EQ(d, Paths{apps + "/marker"});
}

TEST_F(WatchFixture, TheFirstChangeGoesOutAtOnceAndABurstAfterItIsGathered) {
    startWatching(1500ms);
    tree.write("Applications/a.AppImage");
    ASSERT_TRUE(waitFor(apps + "/a.AppImage"));
    ASSERT_EQ(deliveries.size(), 1u);
    for (const char* name : {"b.AppImage", "c.AppImage", "d.AppImage"}) tree.write(std::string("Applications/") + name);
    ASSERT_TRUE(waitFor(apps + "/d.AppImage"));
    EXPECT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1], (Paths{apps + "/b.AppImage", apps + "/c.AppImage", apps + "/d.AppImage"}));
}

TEST_F(WatchFixture, MissingFoldersAreAwaitedAndStartFailsOnlyWithNothingToWatch) {
    AppDisappearanceWatcher partly(100ms);
    partly.start({tree / "nowhere", apps}, [](const Paths&) {});
    EXPECT_TRUE(partly.watching());
    EXPECT_EQ(partly.watchedDirectories(), std::vector<std::string>{apps});

    // Nothing there yet: each is awaited from the folder above it.
    AppDisappearanceWatcher none(100ms);
    none.start({tree / "nowhere", tree / "nor-here"}, [](const Paths&) {});
    EXPECT_TRUE(none.watching());
    EXPECT_TRUE(none.watchedDirectories().empty());
    none.start({}, [](const Paths&) {});
    EXPECT_FALSE(none.watching());
    none.stop();
    none.stop();
    EXPECT_FALSE(none.watching());
}

// flatpak's exports appear with the first install, snapd's folder with
// snapd, ~/Applications with the first AppImage; a folder removed and made
// again (a package manager's exports rebuilt) is the same: each is watched
// from when it is there, its coming is a change, and what is made in it
// after is delivered as in any folder watched from the start.
TEST_F(WatchFixture, AFolderMadeAfterTheStartOrMadeAgainIsWatchedFromThen) {
    const std::string exports = tree / "flatpak/exports/share/applications";
    const std::string later = tree / "Later";
    watcher = std::make_unique<AppDisappearanceWatcher>(100ms);
    watcher->start({exports, later, apps}, [this](const Paths& paths) { deliveries.push_back(paths); });
    ASSERT_EQ(watcher->watchedDirectories(), std::vector<std::string>{apps});

    // Made a level at a time, as flatpak makes them, and an entry linked in at once.
    for (const char* level : {"flatpak", "flatpak/exports", "flatpak/exports/share"}) fs::create_directory(tree / level);
    fs::create_directory(exports);
    fs::create_symlink("../../app/org.example.Tool/current/active/export/share/applications/org.example.Tool.desktop",
                       exports + "/org.example.Tool.desktop");
    ASSERT_TRUE(QTest::qWaitFor([&] { return everything().contains(exports); }, 10000)) << "the exports' coming";
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->watchedDirectories().size() == 2u; }, 10000));
    fs::create_symlink("../../app/org.example.Other/current/active/export/share/applications/org.example.Other.desktop",
                       exports + "/org.example.Other.desktop");
    ASSERT_TRUE(waitFor(exports + "/org.example.Other.desktop"));

    fs::create_directory(later);
    tree.write("Later/Tool.AppImage");
    ASSERT_TRUE(QTest::qWaitFor([&] { return everything().contains(later); }, 10000));
    tree.write("Later/Second.AppImage");
    ASSERT_TRUE(waitFor(later + "/Second.AppImage"));

    // The exports go with their parent and come back: followed again.
    fs::remove_all(tree / "flatpak");
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->watchedDirectories().size() == 2u; }, 10000));
    deliveries.clear();
    fs::create_directories(exports);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->watchedDirectories().size() == 3u; }, 10000));
    tree.write("flatpak/exports/share/applications/org.example.Back.desktop");
    ASSERT_TRUE(waitFor(exports + "/org.example.Back.desktop"));
    EXPECT_EQ(watcher->watchedDirectories(), (std::vector<std::string>{exports, later, apps}));
}

// Another program makes the awaited folder's levels while the watch is
// moving down to them: whatever the pauses between its levels, once the
// folder is there it is watched and what lands in it is delivered.
TEST(AwaitedFolderRaceTest, AFolderMadeLevelByLevelWhileTheWatchMovesDownIsWatchedOnceThere) {
    test::ensureApp();
    const auto run = test::runProperty("AwaitedFolderMadeDuringTheDescent", [] {
        const int depth = *rc::gen::inRange(1, 24);
        const auto pauses = *rc::gen::container<std::vector<int>>(depth, rc::gen::inRange(0, 60));
        const bool withEntry = *rc::gen::arbitrary<bool>();
        test::TempFolder tree;
        std::string target = tree.path();
        for (int level = 0; level < depth; ++level) target += "/l" + std::to_string(level);
        Paths delivered;
        AppDisappearanceWatcher watcher(1ms);
        watcher.start({target}, [&](const Paths& paths) { delivered.insert(paths.begin(), paths.end()); });
        RC_ASSERT(watcher.watching());
        std::atomic<bool> made = false;
        std::thread maker([&] {
            std::string level = tree.path();
            for (int index = 0; index < depth; ++index) {
                level += "/l" + std::to_string(index);
                fs::create_directory(level);
                std::this_thread::sleep_for(std::chrono::microseconds(pauses[index]));
            }
            if (withEntry) std::ofstream(target + "/Tool.desktop") << "[Desktop Entry]\n";
            made = true;
        });
        // The events are read as they come, not every few milliseconds, so
        // the watch moves down while the levels are still being made.
        const auto spin = [](const auto& done) {
            for (const auto until = std::chrono::steady_clock::now() + 3s; std::chrono::steady_clock::now() < until;) {
                QCoreApplication::processEvents();
                if (done()) return true;
            }
            return false;
        };
        const bool watched = spin([&] { return made && watcher.watchedDirectories() == std::vector<std::string>{target}; });
        maker.join();
        RC_ASSERT(watched);
        RC_ASSERT(spin([&] { return delivered.contains(target); }));
        tree.write(fs::path(target).lexically_relative(tree.path()).string() + "/Later.desktop");
        RC_ASSERT(spin([&] { return delivered.contains(target + "/Later.desktop"); }));
    });
    EXPECT_TRUE(run.passed) << run.report;
}

TEST_F(WatchFixture, ASecondStartReplacesTheFirstAndStopEndsDeliveries) {
    startWatching();
    std::vector<Paths> second;
    watcher->start({trash}, [&](const Paths& paths) { second.push_back(paths); });
    tree.write("Applications/ignored.AppImage");
    tree.write("Trash/files/seen");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second.empty(); }, 10000));
    EXPECT_EQ(second.front(), Paths{trash + "/seen"});
    EXPECT_TRUE(deliveries.empty());

    watcher->stop();
    tree.write("Trash/files/after-stop");
    QTest::qWait(500);
    EXPECT_EQ(second.size(), 1u);
}

// Another process holding an fcntl write lock on `path`, as dpkg and apt
// hold theirs, until the holder is dropped.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(release[1]);  // else its own copy keeps the release from ever coming
            ::close(ready[0]);
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const char taken = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &taken, 1);
            char byte;
            (void)!::read(release[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char taken = 'n';
        held_ = ::read(ready[0], &taken, 1) == 1 && taken == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() {
        if (release_ >= 0) ::close(release_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

TEST(PackageRunTest, ARunIsALockAnotherProcessHolds) {
    test::TempFolder admin;
    admin.write("lock");
    admin.write("lock-frontend");
    EXPECT_FALSE(packageRunUnderway(admin.path())) << "lock files no one holds";
    // dpkg writes status-new only under its lock: one left by a killed run is no run.
    admin.write("status-new", "Package: x\n");
    EXPECT_FALSE(packageRunUnderway(admin.path()));
    for (const char* name : {"lock", "lock-frontend"}) {
        LockHolder holder(admin / name);
        ASSERT_TRUE(holder.held()) << name;
        EXPECT_TRUE(packageRunUnderway(admin.path())) << name;
        EXPECT_TRUE(packageRunUnderway(admin.path() + "/")) << name;
    }
    EXPECT_FALSE(packageRunUnderway(admin.path())) << "the holders have ended";
    EXPECT_FALSE(packageRunUnderway(admin / "missing"));
    EXPECT_FALSE(packageRunUnderway(""));
}

// Replayed apt-get runs of thirty packages in a dpkg root of the test's own,
// watched with a window short enough that changes spread over a run would
// be handed over many times.
TEST(PackageRunWatchTest, EachReplayedRunOfThirtyPackagesIsHandedOverOnceWhenItEnds) {
    test::ensureApp();
    OwnFileChanges::resetForTesting();
    test::TempFolder scratch;
    std::optional<test::ReplayedPackageRun> run;
    try {
        run.emplace(scratch / (std::string(test::kFixturePrefix) + "root"), 30);
    } catch (const test::SandboxSkip& skip) {
        GTEST_SKIP() << skip.reason;
    }
    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(scratch / (std::string(test::kFixturePrefix) + "root.debs"))) {
        const std::string name = entry.path().stem().string();
        entries.insert(run->applications() + "/" + name + ".desktop");
    }
    ASSERT_EQ(entries.size(), 30u);

    AppDisappearanceWatcher watcher(50ms);
    watcher.holdDuringPackageRuns(run->adminFolder());
    // How many packages dpkg's status had installed as each delivery came:
    // all thirty once an install has ended, none once a removal has.
    std::vector<Paths> deliveries;
    std::vector<int> installedAtDelivery;
    watcher.start({run->applications()}, [&](const Paths& paths) {
        deliveries.push_back(paths);
        std::ifstream status(run->adminFolder() + "/status");
        std::string line;
        int installed = 0;
        while (std::getline(status, line)) installed += line == "Status: install ok installed";
        installedAtDelivery.push_back(installed);
    });
    ASSERT_TRUE(watcher.watching());

    for (const bool installing : {true, false}) {
        const std::size_t before = deliveries.size();
        std::string failure;
        std::atomic<bool> running = true;
        std::thread replay([&] {
            try {
                installing ? run->install() : run->remove();
            } catch (const std::exception& error) {
                failure = error.what();
            }
            running = false;
        });
        while (running) QTest::qWait(20);
        replay.join();
        ASSERT_EQ(failure, "");
        ASSERT_TRUE(QTest::qWaitFor([&] { return deliveries.size() > before; }, 10000)) << installing;
        QTest::qWait(500);  // past several windows: nothing more comes
        ASSERT_EQ(deliveries.size(), before + 1) << installing;
        EXPECT_EQ(installedAtDelivery.back(), installing ? 30 : 0);
        Paths named;
        for (const auto& path : deliveries.back())
            if (path.ends_with(".desktop")) named.insert(path);
        EXPECT_EQ(named, entries) << installing;
    }
}

TEST(WatchedAppDirectoriesTest, ApplicationFoldersDesktopEntryFoldersAndTheTrash) {
    const auto folders = watchedAppDirectories("/home/u", "/home/u/.local/share/Trash", "/home/u/.local/share",
                                               {"/usr/share/", "/var/lib/snapd/desktop", "/usr/share"});
    EXPECT_EQ(folders, (std::vector<std::string>{"/Applications", "/Applications/Utilities", "/home/u/Applications",
                                                 "/home/u/.local/share/applications", "/usr/share/applications",
                                                 "/var/lib/snapd/desktop/applications",
                                                 "/home/u/.local/share/Trash/files"}));
}

}  // namespace
}  // namespace appDisappearanceWatcherTest
}  // namespace vantry
