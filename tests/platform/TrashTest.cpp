#include "platform/Places.h"
#include "platform/Trash.h"
#include "support/MountSandbox.h"
#include "support/ReachableTemporaryFolder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace vantry {
namespace trashTest {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Moves <folder>/<name> with the Trash, the folder opened the way a caller would.
std::expected<Trash::Placement, FileWriteError> move(const std::string& folder, const std::string& name,
                                                const Places& places) {
    int parent = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return std::unexpected(FileWriteError::fromErrno(errno, folder));
    auto result = Trash::moveEntry(parent, name, folder + "/" + name, places);
    ::close(parent);
    return result;
}

Places placesWithData(const std::string& home, const std::string& data) {
    Places::Sources sources;
    sources.home = home;
    sources.xdgDataHome = data;
    sources.uid = ::getuid();
    return Places(sources);
}

TEST(TrashTest, TheHomeTrashGetsTheItemAndAnInfoFileWrittenFirst) {
    TempFolder folder;
    const std::string data = folder / "home/.local/share";  // made on first use
    Places places = placesWithData(folder.mkdir("home"), data);
    folder.write("work/R\u00e9sum\u00e9 1.pdf", "cv");

    auto placed = move(folder / "work", "R\u00e9sum\u00e9 1.pdf", places);
    ASSERT_TRUE(placed) << placed.error().userMessage();
    EXPECT_EQ(placed->trashFolder, data + "/Trash");
    EXPECT_EQ(placed->name, "R\u00e9sum\u00e9 1.pdf");
    EXPECT_FALSE(fs::exists(folder / "work/R\u00e9sum\u00e9 1.pdf"));
    EXPECT_EQ(contents(data + "/Trash/files/R\u00e9sum\u00e9 1.pdf"), "cv");

    const std::string info = data + "/Trash/info/R\u00e9sum\u00e9 1.pdf.trashinfo";
    std::string text = contents(info);
    std::string expectedPath = Trash::percentEncoded(folder / "work") + "/R%C3%A9sum%C3%A9%201.pdf";
    EXPECT_TRUE(std::regex_match(text, std::regex("\\[Trash Info\\]\nPath=" + std::regex_replace(expectedPath, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") +
                                                  "\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
        << text;
    struct stat infoMode {};
    ASSERT_EQ(::stat(info.c_str(), &infoMode), 0);
    EXPECT_EQ(infoMode.st_mode & 0777, 0600u);
    struct stat trashMode {};
    ASSERT_EQ(::stat((data + "/Trash").c_str(), &trashMode), 0);
    EXPECT_EQ(trashMode.st_mode & 0777, 0700u);
}

TEST(TrashTest, ANameInUseGetsANumberedOneAndNothingIsReplaced) {
    TempFolder folder;
    const std::string data = folder.mkdir("data");
    Places places = placesWithData(folder.mkdir("home"), data);
    folder.write("data/Trash/files/notes", "old notes without a record");  // no info file
    folder.write("data/Trash/info/a.txt.trashinfo", "[Trash Info]\nPath=/elsewhere/a.txt\n");  // no item
    folder.write("one/report.pdf", "first");
    folder.write("two/report.pdf", "second");
    folder.write("one/notes", "new notes");
    folder.write("one/a.txt", "a");
    folder.mkdir("one/.hidden");

    auto first = move(folder / "one", "report.pdf", places);
    auto second = move(folder / "two", "report.pdf", places);
    auto notes = move(folder / "one", "notes", places);
    auto a = move(folder / "one", "a.txt", places);
    auto hidden = move(folder / "one", ".hidden", places);
    ASSERT_TRUE(first && second && notes && a && hidden);
    EXPECT_EQ(first->name, "report.pdf");
    EXPECT_EQ(second->name, "report.2.pdf");
    EXPECT_EQ(notes->name, "notes.2");
    EXPECT_EQ(a->name, "a.2.txt");
    EXPECT_EQ(hidden->name, ".hidden");
    EXPECT_EQ(contents(data + "/Trash/files/report.2.pdf"), "second");
    EXPECT_EQ(contents(data + "/Trash/files/notes"), "old notes without a record");
    EXPECT_FALSE(fs::exists(data + "/Trash/info/notes.trashinfo"));  // the failed try left no record
    EXPECT_TRUE(fs::exists(data + "/Trash/info/notes.2.trashinfo"));
    EXPECT_EQ(contents(data + "/Trash/info/a.txt.trashinfo"), "[Trash Info]\nPath=/elsewhere/a.txt\n");
}

TEST(TrashTest, AMissingItemIsNoSuchFile) {
    TempFolder folder;
    Places places = placesWithData(folder.mkdir("home"), folder / "data");
    folder.mkdir("work");
    auto result = move(folder / "work", "gone.txt", places);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, FileWriteError::Kind::noSuchFile);
    EXPECT_EQ(Trash::percentEncoded("/a b/\u00e9%?#-_.~"), "/a%20b/%C3%A9%25%3F%23-_.~");
}

// A disk of its own: the item goes to that disk's Trash, recorded relative to its top.
TEST(TrashTest, OtherDisksUseTheirOwnTrash) {
    TempFolder folder;
    const std::string disk = folder.mkdir("disk");
    const std::string home = folder.mkdir("home");
    const std::string data = folder / "home/.local/share";
    const std::string uid = std::to_string(::getuid());
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (!test::mountTmpfs(disk)) return "could not mount";
        Places places = placesWithData(home, data);
        auto make = [&](const std::string& relative) {
            fs::create_directories(fs::path(disk + "/" + relative).parent_path());
            std::ofstream(disk + "/" + relative) << "x";
        };
        // No .Trash: .Trash-<uid> is made.
        make("photos/a b.jpg");
        auto placed = move(disk + "/photos", "a b.jpg", places);
        if (!placed) return "first move: " + placed.error().userMessage();
        if (placed->trashFolder != disk + "/.Trash-" + uid) return "used " + placed->trashFolder;
        std::string info = contents(disk + "/.Trash-" + uid + "/info/a b.jpg.trashinfo");
        if (info.find("\nPath=photos/a%20b.jpg\n") == std::string::npos) return "info: " + info;
        if (fs::exists(data + "/Trash/files/a b.jpg")) return "went to the home Trash";

        // A .Trash the administrator made (sticky): .Trash/<uid>.
        fs::create_directory(disk + "/.Trash");
        ::chmod((disk + "/.Trash").c_str(), 01777);
        make("b.txt");
        placed = move(disk, "b.txt", places);
        if (!placed || placed->trashFolder != disk + "/.Trash/" + uid) return "sticky .Trash was not used";
        if (contents(disk + "/.Trash/" + uid + "/info/b.txt.trashinfo").find("\nPath=b.txt\n") == std::string::npos) {
            return "relative path at the top";
        }

        // Not sticky, or a link: never used.
        ::chmod((disk + "/.Trash").c_str(), 0777);
        make("c.txt");
        placed = move(disk, "c.txt", places);
        if (!placed || placed->trashFolder != disk + "/.Trash-" + uid) return "a plain .Trash was used";
        fs::rename(disk + "/.Trash", disk + "/sticky");
        ::chmod((disk + "/sticky").c_str(), 01777);
        fs::create_directory_symlink("sticky", disk + "/.Trash");
        make("d.txt");
        placed = move(disk, "d.txt", places);
        if (!placed || placed->trashFolder != disk + "/.Trash-" + uid) return "a linked .Trash was used";
        if (fs::exists(disk + "/sticky/" + uid + "/files/d.txt")) return "followed the link";
        return "";
    });
}

TEST(TrashTest, ADiskWithoutAUsableTrashKeepsTheItem) {
    TempFolder folder;
    const std::string disk = folder.mkdir("disk");
    const std::string home = folder.mkdir("home");
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (!test::mountTmpfs(disk)) return "could not mount";
        std::ofstream(disk + "/keep.txt") << "x";
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return "could not remount";
        auto placed = move(disk, "keep.txt", placesWithData(home, folder / "data"));
        if (placed) return "moved to " + placed->trashFolder;
        if (placed.error().userMessage() != Trash::noTrashSentence(disk + "/keep.txt")) {
            return "said: " + placed.error().userMessage();
        }
        if (!fs::exists(disk + "/keep.txt")) return "the item is gone";
        return "";
    });
    EXPECT_EQ(Trash::noTrashSentence("/media/x/keep.txt"),
              "The disk that holds \u201Ckeep.txt\u201D has no Trash Vantry can use, so it was left where it is.");
}

// A home below a folder its user may pass through but not list (mode 0711)
// still has its Trash: the walk to it passes such a folder. Run as another
// user, since root reads every folder.
TEST(TrashTest, AHomeBelowAFolderThatMayOnlyBePassedKeepsItsTrash) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a folder another user may pass through but not list";
    constexpr uid_t kNobody = 65534;
    const test::ReachableTemporaryFolder reachable;
    ASSERT_TRUE(reachable.made());
    const fs::path top = reachable.path();
    const fs::path home = top / "home";
    fs::create_directories(home / "work");
    std::ofstream(home / "work/notes.txt") << "x";
    for (const auto& entry : fs::recursive_directory_iterator(home))
        ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::lchown(home.c_str(), kNobody, kNobody), 0);
    ::chmod(top.c_str(), 0711);
    ::chmod(home.c_str(), 0700);

    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        Places::Sources sources;
        sources.home = home.string();
        sources.xdgDataHome = (home / ".local/share").string();
        sources.uid = kNobody;
        auto placed = move((home / "work").string(), "notes.txt", Places(sources));
        ::_exit(placed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the home Trash was not reached through a folder that may only be passed";
    EXPECT_FALSE(fs::exists(home / "work/notes.txt"));
    EXPECT_TRUE(fs::exists(home / ".local/share/Trash/files/notes.txt"));
}

}  // namespace
}  // namespace trashTest
}  // namespace vantry
