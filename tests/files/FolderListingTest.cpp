#include "files/FolderListing.h"
#include "files/FolderSizeCache.h"
#include "files/FilesTestSupport.h"
#include "files/services/FolderListingTask.h"
#include "files/views/ChooseFolder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTask>
#include <QFileDialog>
#include <QTimer>

#include <map>

namespace vantry {
namespace folderListingTest {
namespace {

using namespace std::chrono;

std::vector<FolderListing::Update> drain(FolderSizeStream& stream) {
    std::vector<FolderListing::Update> updates;
    while (auto update = stream.next()) updates.push_back(std::move(*update));
    return updates;
}

std::map<std::string, FolderListing::Entry> byName(const FolderListing::Listing& listing) {
    std::map<std::string, FolderListing::Entry> out;
    for (const auto& entry : listing.entries) out[entry.name] = entry;
    return out;
}

class FolderListingTest : public ::testing::Test {
protected:
    void SetUp() override { FolderSizeCache::shared().clear(); }
    void TearDown() override { FolderSizeCache::shared().clear(); }
    test::TempFolder temp;
};

TEST_F(FolderListingTest, ListsWithoutWalkingAndShowsCachedSizesAfterSizing) {
    std::string folder = temp.mkdir("folder");
    temp.write("folder/empty.txt", "");
    std::string file = test::writeBytes(temp / "folder/data.bin", 6000, 1);
    test::writeBytes(temp / "folder/Sub/inner.bin", 9000, 2);
    test::writeBytes(temp / "folder/Viewer.app/Contents/exe", 3000, 3);
    temp.write("folder/.hidden", "x");
    Date written = sys_days{2021y / July / 7};
    test::setTimes(file, written, written);

    auto listing = FolderListing::list(folder);
    EXPECT_FALSE(listing.rootUnreadable);
    auto entries = byName(listing);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries["empty.txt"].bytes, 0);
    EXPECT_EQ(entries["data.bin"].bytes, test::allocated(file));
    EXPECT_EQ(entries["data.bin"].lastOpened, LastOpened::never());
    EXPECT_EQ(entries["data.bin"].path, folder + "/data.bin");
    EXPECT_TRUE(entries["Sub"].isDirectory);
    EXPECT_EQ(entries["Sub"].bytes, std::nullopt);
    EXPECT_FALSE(entries["Viewer.app"].isDirectory);
    EXPECT_EQ(entries["Viewer.app"].bytes, std::nullopt);

    auto stream = FolderListing::sizes(listing.entries, 0.25);
    auto updates = drain(*stream);
    std::map<std::string, std::int64_t> sizes;
    for (const auto& update : updates) sizes.insert(update.sizes.begin(), update.sizes.end());
    EXPECT_EQ(updates.back().remaining, 0);
    EXPECT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[folder + "/Sub"], test::allocated(temp / "folder/Sub/inner.bin"));

    entries = byName(FolderListing::list(folder));
    EXPECT_EQ(entries["Sub"].bytes, test::allocated(temp / "folder/Sub/inner.bin"));
    EXPECT_EQ(entries["Viewer.app"].bytes, test::allocated(temp / "folder/Viewer.app/Contents/exe"));

    // Everything cached now: the stream ends at once without an update.
    auto again = FolderListing::sizes(FolderListing::list(folder).entries, 0.25);
    EXPECT_EQ(again->next(), std::nullopt);
}

TEST_F(FolderListingTest, HiddenOnlyMissingAndUnreadableFolders) {
    temp.write("hidden-only/.a", "x");
    auto hidden = FolderListing::list(temp / "hidden-only");
    EXPECT_TRUE(hidden.entries.empty());
    EXPECT_FALSE(hidden.rootUnreadable);
    EXPECT_FALSE(FolderListing::list(temp / "missing").rootUnreadable);

    test::ScopedFilePermissionsEnforced enforced;
    std::string locked = temp.mkdir("locked");
    ::chmod(locked.c_str(), 0);
    auto refused = FolderListing::list(locked);
    EXPECT_TRUE(refused.rootUnreadable);
    EXPECT_TRUE(refused.entries.empty());
    ::chmod(locked.c_str(), 0755);
}

TEST_F(FolderListingTest, ThrottleLetsTheFirstFolderThroughAndBatchesTheRest) {
    std::vector<FolderListing::Entry> entries;
    for (int index = 0; index < 10; ++index) {
        std::string name = "f" + std::to_string(index);
        temp.write(name + "/file", "x");
        entries.push_back(FolderListing::Entry{temp / name, name, true});
    }
    auto frozenClock = [] { return 100.0; };
    auto updates = drain(*FolderListing::sizes(entries, 0.25, frozenClock));
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].sizes.size(), 1u);
    EXPECT_EQ(updates[0].remaining, 9);
    EXPECT_EQ(updates[1].sizes.size(), 9u);
    EXPECT_EQ(updates[1].remaining, 0);

    FolderSizeCache::shared().clear();
    updates = drain(*FolderListing::sizes(entries, -1, frozenClock));
    ASSERT_EQ(updates.size(), 11u);
    for (std::size_t index = 0; index < 10; ++index) EXPECT_EQ(updates[index].sizes.size(), 1u);
    EXPECT_TRUE(updates[10].sizes.empty());
    EXPECT_TRUE(updates[10].blocked.empty());
    EXPECT_EQ(updates[10].remaining, 0);
}

TEST_F(FolderListingTest, UnreadableFoldersAreBlockedAndFailedWalksAreNeitherSizedNorRemembered) {
    test::ScopedFilePermissionsEnforced enforced;
    std::string locked = temp.mkdir("locked");
    temp.write("locked/secret", "x");
    ::chmod(locked.c_str(), 0);
    std::vector<FolderListing::Entry> entries{{locked, "locked", true}, {"", "", true}};
    auto updates = drain(*FolderListing::sizes(entries, 0));
    std::set<std::string> blocked;
    std::size_t sized = 0;
    for (const auto& update : updates) {
        blocked.insert(update.blocked.begin(), update.blocked.end());
        sized += update.sizes.size();
    }
    EXPECT_EQ(blocked, std::set<std::string>{locked});
    EXPECT_EQ(sized, 0u);
    EXPECT_EQ(updates.back().remaining, 0);
    EXPECT_EQ(FolderSizeCache::shared().count(), 0u);
    ::chmod(locked.c_str(), 0755);
}

TEST_F(FolderListingTest, CancelledSizingRemembersNoPartialSize) {
    for (int index = 0; index < 3000; ++index) temp.write("big/f" + std::to_string(index), "x");
    std::int64_t total = 0;
    for (int index = 0; index < 3000; ++index) total += test::allocated(temp / ("big/f" + std::to_string(index)));
    auto stream = FolderListing::sizes({{temp / "big", "big", true}}, 0.25);
    stream->cancel();
    drain(*stream);
    auto cached = FolderSizeCache::shared().size(temp / "big");
    if (cached) {
        EXPECT_EQ(*cached, total);
    }
}

TEST(FolderSizeCacheTest, EmptiesWhenFullAndForgetsAroundARemovedPath) {
    FolderSizeCache cache;
    for (std::size_t index = 0; index < FolderSizeCache::limit; ++index) cache.remember("/f" + std::to_string(index), 1);
    EXPECT_EQ(cache.count(), FolderSizeCache::limit);
    cache.remember("/one-more", 5);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.size("/one-more"), 5);

    cache.clear();
    for (const char* path : {"/u", "/u/a", "/u/a/b", "/u/a/b/c", "/u/a/bx", "/u/z"}) cache.remember(path, 1);
    cache.forget("/u/a/b/");
    EXPECT_EQ(cache.size("/u"), std::nullopt);
    EXPECT_EQ(cache.size("/u/a"), std::nullopt);
    EXPECT_EQ(cache.size("/u/a/b"), std::nullopt);
    EXPECT_EQ(cache.size("/u/a/b/c"), std::nullopt);
    EXPECT_EQ(cache.size("/u/a/bx"), 1);
    EXPECT_EQ(cache.size("/u/z"), 1);
}

TEST(FolderListingTaskTest, ListsOnABackgroundThread) {
    test::ensureApp();
    test::TempFolder temp;
    temp.write("a/one.txt", "1");
    temp.write("a/two.txt", "2");
    auto listing = QCoro::waitFor(folderListing(temp / "a"));
    EXPECT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.entries, FolderListing::list(temp / "a").entries);
}

TEST(ChooseFolderTest, ReturnsTheConfirmedFolderWithThePromptOnTheButton) {
    test::ensureApp();
    test::TempFolder temp;
    std::string folder = temp.mkdir("Screenshots");
    QString buttonText;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        buttonText = dialog->labelText(QFileDialog::Accept);
        dialog->setDirectory(QString::fromStdString(temp.path()));
        dialog->selectFile(QString::fromStdString(folder));
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    auto chosen = chooseFolder(QStringLiteral("Use Folder"));
    EXPECT_EQ(buttonText, QStringLiteral("Use Folder"));
    EXPECT_EQ(chosen, folder);

    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    EXPECT_EQ(chooseFolder(QStringLiteral("Use Folder")), std::nullopt);
}

}  // namespace
}  // namespace folderListingTest
}  // namespace vantry
