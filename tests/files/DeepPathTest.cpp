// Files below the kernel's path length limit: every walk, sizer and the
// duplicate ladder reach them through folder handles, count and size them
// like any other, and the records they make stay usable.
#include "clean/DetectorFS.h"
#include "files/DeepTree.h"
#include "files/DirectorySizer.h"
#include "files/FileDigest.h"
#include "platform/FileIdentity.h"
#include "files/FileInventory.h"
#include "files/FilesTestSupport.h"
#include "platform/FolderDescent.h"
#include "files/FolderListing.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace vantry {
namespace deepPathTest {
namespace {

// For walks that must run to the end; the descriptor test hands in counting predicates instead.
const StopPredicate never = [] { return false; };

std::string content(char fill, std::size_t size) { return std::string(size, fill); }

class DeepPathTest : public ::testing::Test {
protected:
    // a, copy and shallow hold the same 70,000 bytes. other has their size but different content,
    // so size alone cannot tell it from them.
    DeepPathTest() : deep(temp.path()) {
        a = deep.write("a.bin", content('a', 70'000));
        copy = deep.write("copy.bin", content('a', 70'000));
        other = deep.write("other.bin", content('b', 70'000));
        link = deep.symlink("link", "a.bin");
        shallow = temp.write("shallow.bin", content('a', 70'000));
    }

    // Declared before deep, so it is built first, when deep needs its path, and destroyed last,
    // after deep has taken the chain down through handles.
    test::TempFolder temp;
    test::DeepTree deep;
    std::string a, copy, other, link, shallow;
};

TEST_F(DeepPathTest, TheFixtureIsBeyondTheLimit) {
    // The other tests mean nothing unless this holds: a shorter chain would also be reached by
    // plain calls with the whole path.
    ASSERT_GT(deep.bottom().size(), 4096u);
    struct stat info {};
    EXPECT_NE(::lstat(a.c_str(), &info), 0);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

TEST_F(DeepPathTest, FolderDescentReachesWhatASingleCallCannot) {
    auto status = statusAt(a);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->isRegular());
    EXPECT_EQ(status->size, 70'000);
    // By default a final link is reported as itself; passing true follows it to a.bin.
    EXPECT_EQ(statusAt(link)->type, FileStatus::Type::symlink);
    EXPECT_TRUE(statusAt(link, true)->isRegular());
    // ENOENT shows that the last folder was reached and searched. Handing over the whole path
    // would give ENAMETOOLONG instead.
    EXPECT_EQ(statusAt(deep.bottom() + "/missing").error(), ENOENT);

    auto file = openQuietly(a, false);
    ASSERT_TRUE(file);
    char first = 0;
    EXPECT_EQ(::pread(file->fd(), &first, 1, 0), 1);
    EXPECT_EQ(first, 'a');
    EXPECT_FALSE(openQuietly(link, false));  // never through a final link

    // A path that fits costs no extra call.
    auto place = FolderDescent::to(shallow);
    ASSERT_TRUE(place);
    // AT_FDCWD together with the unchanged path means that no folder was opened on the way.
    EXPECT_EQ(place->folder(), AT_FDCWD);
    EXPECT_STREQ(place->name(), shallow.c_str());
}

TEST_F(DeepPathTest, DescendingWithoutLinksRefusesALinkOnTheWay) {
    temp.symlink("alias", deep.top());
    // The part of bottom after top and its slash, so alias/ plus this names the deepest folder
    // through the link.
    const std::string below = deep.bottom().substr(deep.top().size() + 1);
    auto followed = FolderDescent::descend(AT_FDCWD, temp / "alias/" + below, true);
    ASSERT_TRUE(followed);
    struct stat info {};
    // The returned descriptor belongs to the caller, who uses it as the base for a short name and
    // then closes it.
    EXPECT_EQ(::fstatat(*followed, "a.bin", &info, 0), 0);
    ::close(*followed);

    auto refused = FolderDescent::descend(AT_FDCWD, temp / "alias/" + below, false);
    ASSERT_FALSE(refused);
    // The kernel reports a link refused by O_NOFOLLOW as ELOOP, or as ENOTDIR when O_DIRECTORY is
    // asked for as well; either one counts as a refusal.
    EXPECT_TRUE(refused.error() == ELOOP || refused.error() == ENOTDIR) << refused.error();

    // The same strict mode succeeds on the direct path, so the refusal above comes from the alias
    // and not from the depth.
    auto plain = FolderDescent::descend(AT_FDCWD, deep.bottom(), false);
    ASSERT_TRUE(plain);
    ::close(*plain);
}

TEST_F(DeepPathTest, TheWalksFindAndSizeDeepFiles) {
    auto walk = FileInventory::files(temp.path(), DiskCategoryID::documents, 256, never);
    EXPECT_EQ(walk.unreadableLocations, 0);
    std::map<std::string, std::int64_t> found;
    // Comparing whole maps also shows that the link is not listed as a file.
    for (const auto& item : walk.items) found[item.candidate.path] = item.candidate.bytes;
    EXPECT_EQ(found, (std::map<std::string, std::int64_t>{{a, deep.allocated("a.bin")},
                                                          {copy, deep.allocated("copy.bin")},
                                                          {other, deep.allocated("other.bin")},
                                                          {shallow, test::allocated(shallow)}}));
    // Last use is read for deep files as for the shallow one on the same disk.
    std::map<std::string, LastOpened::Kind> use;
    for (const auto& item : walk.items) use[item.candidate.path] = item.candidate.lastOpened.kind();
    for (const auto& path : {a, copy, other}) EXPECT_EQ(use.at(path), use.at(shallow));

    // The link is left out of the sum: the sizes below cover the three files only.
    const std::int64_t deepBytes = deep.allocated("a.bin") + deep.allocated("copy.bin") + deep.allocated("other.bin");
    auto sized = FileInventory::allocatedSize(deep.top(), never);
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->files, 3);
    EXPECT_EQ(sized->bytes, deepBytes);
    EXPECT_EQ(sized->unreadable, 0);

    auto top = FileInventory::topLevelItems(temp.path(), DiskCategoryID::documents, never);
    std::map<std::string, std::int64_t> entries;
    for (const auto& item : top.items) entries[item.candidate.name] = item.candidate.bytes;
    // The whole chain folds into the entry of its top folder, which carries the bytes of
    // everything below it.
    EXPECT_EQ(entries.at("deep"), deepBytes);

    auto listing = FolderListing::list(deep.bottom());
    EXPECT_FALSE(listing.rootUnreadable);
    std::set<std::string> names;
    for (const auto& entry : listing.entries) names.insert(entry.name);
    // Unlike the file walk above, a plain listing names the link too.
    EXPECT_EQ(names, (std::set<std::string>{"a.bin", "copy.bin", "other.bin", "link"}));

    auto files = DetectorFS::regularFiles(deep.top());
    ASSERT_TRUE(files);
    // Vectors are compared, so the order counts as well: a.bin, copy.bin, other.bin, without the
    // link.
    EXPECT_EQ(*files, (std::vector<std::string>{a, copy, other}));
}

TEST_F(DeepPathTest, TheSizerCountsDeepFilesAndLinks) {
    const std::int64_t deepBytes = deep.allocated("a.bin") + deep.allocated("copy.bin") + deep.allocated("other.bin");
    // The last number counts links: 1 for the tree and for the link on its own, 0 for a.bin. A
    // link adds no bytes, neither its own nor those of its target.
    EXPECT_EQ(DirectorySizer::reach(deep.top(), ScanScope{true}, {}), (DirectorySizer::Reach{deepBytes, 0, 1}));
    EXPECT_EQ(DirectorySizer::reach(a, ScanScope{true}, {}), (DirectorySizer::Reach{deep.allocated("a.bin"), 0, 0}));
    EXPECT_EQ(DirectorySizer::reach(link, ScanScope{true}, {}), (DirectorySizer::Reach{0, 0, 1}));
}

TEST_F(DeepPathTest, TheLadderConfirmsDeepCopiesAndTheirRecordsStayUsable) {
    auto walk = FileInventory::files(temp.path(), DiskCategoryID::documents, 256, never);
    auto confirmed = FileDigest::confirmIdentical(walk.items, {}, [] { return false; });
    // Three of the four files share their content. other has the same size, so only its bytes can
    // rule it out.
    EXPECT_EQ(confirmed.size(), 3u);
    EXPECT_EQ(confirmed.at(a), confirmed.at(copy));
    EXPECT_EQ(confirmed.at(a), confirmed.at(shallow));
    EXPECT_FALSE(confirmed.contains(other));
    // The key is the size, a dash and the content digest. Computing it here from the short path
    // shows that deep files are hashed to the same value.
    EXPECT_EQ(confirmed.at(a), "70000-" + *FileDigest::digest(shallow, 0, true, [] { return false; }));

    auto identity = FileIdentity::read(a);
    ASSERT_TRUE(identity);
    EXPECT_FALSE(identity->isDirectory);
    EXPECT_TRUE(identity->matches(*FileIdentity::read(a)));
    // copy has the same bytes as a and still must not match, because an identity stands for one
    // file and not for its content.
    EXPECT_FALSE(identity->matches(*FileIdentity::read(copy)));
    EXPECT_FALSE(FileIdentity::read(deep.bottom() + "/missing"));
}

// Every walk, sizer and the ladder over many folders and a deep chain, run
// through and stopped part way, gives back every descriptor it opened.
TEST_F(DeepPathTest, NoWalkLeavesADescriptorOpen) {
    // 300 folders with files of 10, 11 or 12 bytes give the walks enough work that a stop after 7
    // or 150 checks can fall in the middle.
    for (int folder = 0; folder < 300; ++folder) {
        temp.write("many/f" + std::to_string(folder) + "/inner/x.bin", content('a', 10 + folder % 3));
    }
    using Run = std::function<void(const StopPredicate& stop)>;
    const std::pair<const char*, Run> runs[] = {
        {"files walk",
         [&](const StopPredicate& stop) { FileInventory::files(temp.path(), DiskCategoryID::documents, 16, stop); }},
        {"allocated size", [&](const StopPredicate& stop) { (void)FileInventory::allocatedSize(temp.path(), stop); }},
        {"top-level items",
         [&](const StopPredicate& stop) {
             FileInventory::topLevelItems(temp / "many", DiskCategoryID::documents, stop);
         }},
        {"sizer", [&](const StopPredicate&) { (void)DirectorySizer::reach(temp.path(), ScanScope{true}, {}); }},
        {"ladder",
         [&](const StopPredicate& stop) {
             // The walk itself runs with never, so the stop counter sees the ladder's checks
             // alone.
             auto walk = FileInventory::files(temp.path(), DiskCategoryID::documents, 256, never);
             FileDigest::confirmIdentical(walk.items, {}, stop);
         }},
    };
    for (const auto& [name, run] : runs) {
        // 0 means run to the end. With 7 the predicate answers false seven times and true from the
        // eighth check on.
        for (int stopAfter : {0, 7, 150}) {
            SCOPED_TRACE(std::string(name) + ", stop after " + std::to_string(stopAfter) + " checks");
            // Measured anew for each run, so a leak is pinned to the walk and stop count named in
            // the trace.
            const std::size_t before = test::openDescriptors();
            // Atomic, so the predicate may be called from several threads at once.
            std::atomic<int> checks{0};
            run([&] { return stopAfter > 0 && ++checks > stopAfter; });
            EXPECT_EQ(test::openDescriptors(), before);
        }
    }
}

}  // namespace
}  // namespace deepPathTest
}  // namespace vantry
