/*
 * Runs one removal through AppRemoval on real files in the test home and checks where everything
 * ended up. It snapshots the two folders, removes the app with a fake command runner, then reads
 * the Trash for both files and their info files. A second snapshot must equal the first, which
 * shows that the neighbours were neither moved nor changed. What the test made is deleted at the
 * end, from the Trash as well.
 */
#include "apps/AppRemoval.h"
#include "apps/UninstallFixtures.h"
#include "platform/Places.h"
#include "support/FakeCommandRunner.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace appImageUninstallTest {
namespace {

namespace fs = std::filesystem;

// Every file below `folder`, by path, with its bytes.
std::map<std::string, std::string> filesBelow(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    // The error code overloads keep the walk itself from throwing: a missing folder gives an empty
    // map, and a failed step ends the loop with the files gathered so far.
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        // is_regular_file follows links, so the second check is what leaves symlinks out.
        if (it->is_regular_file() && !it->is_symlink()) files[it->path().string()] = test::contentsOf(it->path().string());
    }
    return files;
}

// An AppImage in ~/Applications with its desktop entry, beside another
// AppImage and entry of the user's: uninstalling it moves exactly the two to
// the home's Trash, each with an info file naming where it was; the rest of
// the two folders stays byte for byte. The sandbox's own home, under names
// of this test's own.
TEST(AppImageUninstallTest, TheImageAndItsEntryGoToTheTrashWithInfoFilesAndNothingElseMoves) {
    const std::string home = Places::current().home();
    // The process id keeps two runs against the same home from meeting each other's files.
    const std::string tag = "vantry-appimage-" + std::to_string(::getpid());
    const std::string applications = home + "/Applications";
    const std::string entries = home + "/.local/share/applications";
    const std::string trash = home + "/.local/share/Trash";
    fs::create_directories(applications);
    fs::create_directories(entries);
    const std::string image = applications + "/" + tag + ".AppImage";
    const std::string entry = entries + "/" + tag + ".desktop";
    std::ofstream(image) << std::string(5000, 'i');
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Tool\nExec=" + image + "\n";
    std::ofstream(applications + "/" + tag + "-other.AppImage") << "another app";
    std::ofstream(entries + "/" + tag + "-other.desktop") << "[Desktop Entry]\nType=Application\nName=Other\n";
    // Leaves out the two files under test, so the snapshot means the same before the removal and
    // after it, when erase finds nothing to drop.
    auto keptOf = [&] {
        auto files = filesBelow(applications);
        for (auto& each : filesBelow(entries)) files.insert(each);
        files.erase(image);
        files.erase(entry);
        return files;
    };
    const auto kept = keptOf();

    auto runner = std::make_shared<test::FakeCommandRunner>();
    const auto tools = AppRemovalTools::standard(runner, [](const std::string&, double) { return true; });
    auto app = test::installedApp(entry);
    app.owner = AppOwner::appImage;
    app.contentPath = image;
    const auto step = AppRemoval::removeBundle(app, false, tools);
    EXPECT_TRUE(step.removed) << step.problem.value_or("");

    for (const auto& [path, bytes] : {std::pair{image, std::string(5000, 'i')},
                                      std::pair{entry, "[Desktop Entry]\nType=Application\nName=Tool\nExec=" + image + "\n"}}) {
        SCOPED_TRACE(path);
        const std::string name = fs::path(path).filename().string();
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(test::contentsOf(trash + "/files/" + name), bytes);
        const std::string info = test::contentsOf(trash + "/info/" + name + ".trashinfo");
        EXPECT_TRUE(info.starts_with("[Trash Info]\n")) << info;
        // The newlines on both sides make this match a whole line, so a path that merely starts
        // the same would not pass.
        EXPECT_NE(info.find("\nPath=" + path + "\n"), std::string::npos) << info;
        EXPECT_NE(info.find("\nDeletionDate="), std::string::npos) << info;
    }
    EXPECT_EQ(keptOf(), kept);
    // The fake records the commands it is asked to run, so an empty list means the move was done
    // without any.
    EXPECT_TRUE(runner->calls().empty()) << "an AppImage needs no tool";

    for (const auto& name : {tag + ".AppImage", tag + ".desktop"}) {
        fs::remove(trash + "/files/" + name);
        fs::remove(trash + "/info/" + name + ".trashinfo");
    }
    fs::remove(applications + "/" + tag + "-other.AppImage");
    fs::remove(entries + "/" + tag + "-other.desktop");
}

}  // namespace
}  // namespace appImageUninstallTest
}  // namespace vantry
