/*
 * Counts how often the real updater search runs behind a memo, over a scratch machine of folders
 * and a clock that moves only by hand. The usual course is to arrange the folders, backdate their
 * modification times, ask, change something, move the clock past the re-check time and ask again.
 * The count shows whether the remembered answer was reused, and the answer is held against the
 * expected program. Backdating has to follow the last write, since a new entry renews its folder's
 * stamp.
 */
#include "platform/DesktopUpdater.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <thread>

namespace vantry {
namespace desktopUpdaterMemoTest {

using test::TempFolder;

// A search path folder and two applications folders, one of them missing.
struct Machine {
    // Declared first because members are built in declaration order and the three folders below
    // are made inside it.
    TempFolder root;
    std::string bin = root.mkdir("bin");
    std::string other = root.mkdir("other");
    std::string shared = root.mkdir("share/applications");

    // A fresh value on each call, so a test can alter its own copy. Nothing here creates
    // home-share, so the memo starts with a folder that is absent.
    DesktopApplications::Folders folders() const {
        DesktopApplications::Folders folders;
        folders.searchPath = bin;
        folders.dataHome = root / "home-share";
        folders.dataDirs = {root / "share"};
        folders.desktopNames = {"gnome"};
        return folders;
    }
    // Every folder as if last changed an hour ago, past the memo's doubt.
    void age() {
        const timespec hourAgo{::time(nullptr) - 3600, 0};
        const timespec times[2] = {hourAgo, hourAgo};
        // The walk yields what lies beneath the root, not the root itself. Files keep their own
        // times, since only folder stamps matter to these tests.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
            if (entry.is_directory()) ::utimensat(AT_FDCWD, entry.path().c_str(), times, 0);
    }
    // Makes an executable stub and returns its absolute path. Creating it renews the stamp of the
    // folder it lands in, which is the change the memo is meant to notice.
    std::string program(const std::string& folder, const std::string& name) {
        const std::string path = folder + "/" + name;
        // The scratch folder writes by relative name, so root/bin/x is turned back into bin/x.
        root.write(std::filesystem::relative(path, root.path()).string(), "#!/bin/sh\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
};

// A memo that counts its looks, on a clock the test moves.
struct Counted {
    // Atomic because the threaded test may reach the search from several threads.
    std::atomic<int> finds{0};
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    // Both lambdas point back into this object, so it has to stay where it was built, and the two
    // members they use are declared ahead of the memo.
    DesktopUpdaterMemo memo{[this](const DesktopApplications::Folders& folders) {
                                ++finds;
                                return DesktopUpdater::find(folders);
                            },
                            std::chrono::seconds(30), [this] { return now; }};
    // One second past the thirty given to the memo, so the next ask checks the stamps again.
    void later() { now += std::chrono::seconds(31); }
};

TEST(DesktopUpdaterMemoTest, LooksAgainOnlyWhenAFolderItIsLookedForInChanged) {
    struct Case {
        std::string name;
        std::function<void(Machine&)> before;  // the machine at the first ask
        std::function<void(Machine&, DesktopApplications::Folders&)> change;
        // Counted from the start of the case: 1 means the first answer was reused, 2 that the
        // second ask searched again.
        int finds;                           // after the second ask
        // Relative to the machine's root; nullopt means no updater is found.
        std::optional<std::string> program;  // what the second ask answers
    };
    // A folder's stamp says only that something in it changed. Installing plasma-discover beside
    // gnome-software therefore costs a second search though the answer stays, while a new file in
    // the unsearched folder costs none.
    const std::vector<Case> cases{
        {"nothing changed", [](Machine& m) { m.program(m.bin, "gnome-software"); },
         [](Machine&, DesktopApplications::Folders&) {}, 1, "bin/gnome-software"},
        {"a file in a folder not looked in", [](Machine& m) { m.program(m.bin, "gnome-software"); },
         [](Machine& m, DesktopApplications::Folders&) { m.program(m.other, "update-manager"); }, 1,
         "bin/gnome-software"},
        {"the updater installed", [](Machine&) {},
         [](Machine& m, DesktopApplications::Folders&) { m.program(m.bin, "gnome-software"); }, 2,
         "bin/gnome-software"},
        {"the updater removed", [](Machine& m) { m.program(m.bin, "gnome-software"); },
         [](Machine& m, DesktopApplications::Folders&) { ::unlink((m.bin + "/gnome-software").c_str()); }, 2,
         std::nullopt},
        {"another program on the search path", [](Machine& m) { m.program(m.bin, "gnome-software"); },
         [](Machine& m, DesktopApplications::Folders&) { m.program(m.bin, "plasma-discover"); }, 2,
         "bin/gnome-software"},
        {"a desktop entry naming a program elsewhere", [](Machine&) {},
         [](Machine& m, DesktopApplications::Folders&) {
             // This folder is not searched, so the desktop entry written next is what brings the
             // second search.
             const std::string program = m.program(m.other, "updater");
             m.root.write("share/applications/update-manager.desktop",
                          "[Desktop Entry]\nType=Application\nName=Software Updater\nExec=" + program + "\n");
         },
         2, "other/updater"},
        {"an applications folder appears",
         [](Machine& m) {
             // In place before the first ask, so the later change is the applications folder
             // alone.
             m.program(m.other, "updater");
         },
         [](Machine& m, DesktopApplications::Folders&) {
             m.root.write("home-share/applications/update-manager.desktop",
                          "[Desktop Entry]\nType=Application\nName=Software Updater\nExec=" + m.other +
                              "/updater\n");
         },
         2, "other/updater"},
        {"other desktops named", [](Machine& m) { m.program(m.bin, "gnome-software"); },
         [](Machine& m, DesktopApplications::Folders& folders) {
             // Put where no search goes: the changed desktop name alone forces the new search, and
             // the answer stays gnome-software.
             m.program(m.other, "plasma-discover");
             folders.desktopNames = {"kde"};
         },
         2, "bin/gnome-software"},
        {"another search path", [](Machine& m) { m.program(m.bin, "gnome-software"); },
         [](Machine& m, DesktopApplications::Folders& folders) {
             m.program(m.other, "plasma-discover");
             folders.searchPath = m.other;
         },
         2, "other/plasma-discover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine machine;
        Counted counted;
        c.before(machine);
        // Without this the stamps would be too fresh to rely on and the repeated ask below would
        // count a second search.
        machine.age();
        auto folders = machine.folders();
        const auto first = counted.memo.find(folders);
        // The clock has not moved and the folders are old, so this is answered from memory.
        EXPECT_EQ(counted.memo.find(folders), first);
        EXPECT_EQ(counted.finds, 1);
        c.change(machine, folders);
        // Needed for the change to be seen at all; inside the re-check time the memo would repeat
        // its first answer.
        counted.later();
        const auto second = counted.memo.find(folders);
        EXPECT_EQ(counted.finds, c.finds);
        ASSERT_EQ(second.has_value(), c.program.has_value());
        if (second) {
            EXPECT_EQ(second->program, machine.root / *c.program);
        }
        // The answer is the one a fresh look gives.
        EXPECT_EQ(second, DesktopUpdater::find(folders));
    }
}

// A folder changed within the clock's tick may change again unseen: such a
// stamp is looked past until it is old enough.
TEST(DesktopUpdaterMemoTest, AFolderChangedJustNowIsLookedInAgain) {
    Machine machine;
    machine.program(machine.bin, "gnome-software");
    // The folders are not aged here, so their stamps are only moments old at the first ask.
    Counted counted;
    const auto folders = machine.folders();
    EXPECT_TRUE(counted.memo.find(folders));
    EXPECT_TRUE(counted.memo.find(folders));
    // Both asks searched although the clock stood still: the re-check time does not shield an
    // answer that rests on young stamps.
    EXPECT_EQ(counted.finds, 2);
    machine.age();
    EXPECT_TRUE(counted.memo.find(folders));
    EXPECT_TRUE(counted.memo.find(folders));
    // The first ask after ageing searches, taking the count from 2 to 3; the next one reuses that
    // answer.
    EXPECT_EQ(counted.finds, 3);
}

// Within the re-check time a change is not looked for; other folders are.
TEST(DesktopUpdaterMemoTest, FoldersAreStampedAtMostOncePerRecheck) {
    Machine machine;
    machine.age();
    Counted counted;
    auto folders = machine.folders();
    EXPECT_EQ(counted.memo.find(folders), std::nullopt);
    machine.program(machine.bin, "gnome-software");
    machine.age();
    // The program is installed and the stamp is old enough, but the clock has not moved, so the
    // remembered "none" still stands.
    EXPECT_EQ(counted.memo.find(folders), std::nullopt);
    EXPECT_EQ(counted.finds, 1);
    // Changed folders make a different question, which is searched at once whatever the clock
    // says.
    folders.desktopNames = {"kde"};
    EXPECT_TRUE(counted.memo.find(folders));
    EXPECT_EQ(counted.finds, 2);
    ::unlink((machine.bin + "/gnome-software").c_str());
    // The program is already gone; the answer is the remembered one until the clock passes the
    // re-check time.
    EXPECT_TRUE(counted.memo.find(folders));
    counted.later();
    EXPECT_EQ(counted.memo.find(folders), std::nullopt);
    EXPECT_EQ(counted.finds, 3);
}

TEST(DesktopUpdaterMemoTest, ThreadsAskingAtOnceShareOneLook) {
    Machine machine;
    machine.program(machine.bin, "gnome-software");
    // Fresh stamps would make the asks search again and again, and the count of one below could
    // not hold.
    machine.age();
    Counted counted;
    const auto folders = machine.folders();
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    for (int i = 0; i < 8; ++i) {
        // The threads only count their answers; the expectations wait until all have been joined.
        threads.emplace_back([&] {
            for (int n = 0; n < 50; ++n)
                if (counted.memo.find(folders)) ++answered;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(answered, 8 * 50);
    // 400 asks, one search: threads that arrive while the first search is running have to wait for
    // its answer instead of starting their own.
    EXPECT_EQ(counted.finds, 1);
}

}  // namespace desktopUpdaterMemoTest
}  // namespace vantry
