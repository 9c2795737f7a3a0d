/*
 * Points startup entries at /dev/zero through symlinks and lists them next to ordinary ones, once
 * for autostart entries and once for systemd unit files. Everything lives in a temporary folder,
 * and only the paths of the returned items are compared. A reader that read such a link to its end
 * would hang the test rather than fail an expectation.
 */
#include "platform/AutostartEntries.h"
#include "platform/SystemdUnitFiles.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Startup files that are links to /dev/zero (an endless file that is no
// file) beside ordinary ones: each reader skips the linked ones, reads the
// others, and comes back.
namespace vantry {
namespace linkedStartupFilesTest {
namespace {

using test::TempFolder;

// Sorts a copy, so two lists compare equal whatever their order, while a missing, extra or
// repeated path still shows.
std::vector<std::string> pathsOf(const std::vector<std::string>& paths) {
    std::vector<std::string> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

TEST(LinkedStartupFilesTest, AutostartEntriesLinkedToDevZeroAreSkipped) {
    TempFolder temp;
    DesktopApplications::Folders folders;
    folders.configHome = temp.mkdir("config");
    folders.configDirs = {temp.mkdir("etc-xdg")};
    temp.write("config/autostart/notes.desktop", "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n");
    temp.write("etc-xdg/autostart/tracker.desktop", "[Desktop Entry]\nType=Application\nName=Tracker\nExec=t\n");
    // The links carry the same suffix as the real entries, so the name alone gives no ground for
    // skipping them.
    temp.symlink("config/autostart/zero.desktop", "/dev/zero");
    temp.symlink("etc-xdg/autostart/endless.desktop", "/dev/zero");
    std::vector<std::string> read;
    for (const auto& item : AutostartEntries::list(folders)) read.push_back(item.path);
    EXPECT_EQ(pathsOf(read), pathsOf({temp / "config/autostart/notes.desktop", temp / "etc-xdg/autostart/tracker.desktop"}));
}

TEST(LinkedStartupFilesTest, UnitFilesLinkedToDevZeroAreSkipped) {
    TempFolder temp;
    const std::string folder = temp.mkdir("systemd/user");
    temp.write("systemd/user/backup.service", "[Service]\nExecStart=/usr/bin/backup --now\n");
    temp.symlink("systemd/user/zero.service", "/dev/zero");
    std::vector<std::string> read;
    for (const auto& item : SystemdUnitFiles::list(folder, StartupItem::Kind::userAgent)) read.push_back(item.path);
    // One path is expected, so no sorting is needed here.
    EXPECT_EQ(read, std::vector<std::string>{temp / "systemd/user/backup.service"});
}

}  // namespace
}  // namespace linkedStartupFilesTest
}  // namespace vantry
