#include "DiskBrowserFixture.h"

#include "disk/views/DiskFilePreview.h"
#include "ui/services/ThumbnailStore.h"

#include "ui/KitClock.h"

#include <QGraphicsOpacityEffect>

#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace vantry {
namespace diskFilePreviewTest {
namespace {

using namespace diskbrowsertest;

// MARK: The file preview

TEST(DiskFilePreviewTest, TheLiveLayerComesAfterARestAndCoversTheThumbnailOnceReady) {
    using namespace std::chrono_literals;
    test::ensureApp();
    test::KitClock clock;
    test::TempFolder folder;
    const std::string first = folder.write("first.txt", "one\n");
    const std::string second = folder.write("second.txt", "two\n");
    ThumbnailStore store;
    DiskFilePreview preview(fileRow(first, 4), {}, tokens::clear, nullptr, &store);
    preview.resize(300, 300);
    preview.show();
    clock.advance(DiskFilePreview::kSettle - 1ms);
    EXPECT_FALSE(preview.live());
    // Passed through before the rest ends: no live layer for it.
    preview.setRow(fileRow(second, 4), {});
    clock.advance(100ms);
    EXPECT_FALSE(preview.live());
    clock.advance(DiskFilePreview::kSettle - 100ms);
    ASSERT_TRUE(preview.live());
    EXPECT_EQ(preview.live()->path(), second);
    EXPECT_FALSE(preview.isLiveReady());
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.isLiveReady(); }, 5000));  // drawn
    EXPECT_EQ(static_cast<QGraphicsOpacityEffect*>(preview.thumbnail()->graphicsEffect())->opacity(), 0);
    // Moving on shows the thumbnail again at once.
    preview.setRow(fileRow(first, 4), {});
    EXPECT_FALSE(preview.isLiveReady());
    EXPECT_EQ(static_cast<QGraphicsOpacityEffect*>(preview.thumbnail()->graphicsEffect())->opacity(), 1);
}

TEST(DiskFilePreviewTest, ArrivingAtAFilePreparesItsNeighboursOnce) {
    test::ensureApp();
    test::TempFolder folder;
    std::vector<std::string> files;
    for (const char* name : {"a.png", "b.png", "n1.png", "n2.png", "n3.png", "n4.png", "n5.png"})
        files.push_back(folder.write(name, "not really a picture"));
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> made;
    ThumbnailStore::Options options;
    options.generator = [&](const std::string& path, int pixels) -> std::optional<QImage> {
        std::lock_guard lock(mutex);
        made.emplace_back(path.substr(path.rfind('/') + 1), pixels);
        return QImage(8, 8, QImage::Format_RGB32);
    };
    ThumbnailStore store(options);
    auto madeFor = [&](int pixels) {
        std::lock_guard lock(mutex);
        std::set<std::string> names;
        for (const auto& [name, size] : made)
            if (size == pixels) names.insert(name);
        return names;
    };
    const int big = pixelBucket(DiskFilePreview::kEdge);
    const int small = pixelBucket(DiskFilePreview::kNeighbourEdge);
    auto row = [&](int index) { return fileRow(files[index], 10); };

    DiskFilePreview preview(row(0), {files[2], files[3], files[4]}, tokens::clear, nullptr, &store);
    preview.resize(300, 300);
    preview.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeFor(small).size() == 3 && madeFor(big).contains("a.png"); }, 20'000));
    EXPECT_EQ(madeFor(small), (std::set<std::string>{"n1.png", "n2.png", "n3.png"}));

    // The same file with other neighbours prepares nothing.
    preview.setRow(row(0), {files[5]});
    QTest::qWait(100);
    EXPECT_FALSE(madeFor(small).contains("n4.png"));
    // A new file without neighbours shows itself only.
    preview.setRow(row(1), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeFor(big).contains("b.png"); }, 20'000));
    EXPECT_EQ(madeFor(small).size(), 3u);
    // Neighbours already held are not made again.
    preview.setRow(row(0), {files[2], files[6]});
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeFor(small).contains("n5.png"); }, 20'000));
    QTest::qWait(50);
    std::lock_guard lock(mutex);
    EXPECT_EQ(std::count(made.begin(), made.end(), std::pair<std::string, int>{"n1.png", small}), 1);
}

}  // namespace
}  // namespace diskFilePreviewTest
}  // namespace vantry
