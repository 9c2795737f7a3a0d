#include "DiskBrowserFixture.h"

#include "disk/views/DiskFileGallery.h"

#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace diskFileGalleryTest {
namespace {

using namespace diskbrowsertest;

// MARK: The gallery

TEST(DiskFileGalleryTest, FocusMovesWithoutSelectingAndTheToggleSelects) {
    test::ensureApp();
    BrowserHarness harness(tenTiles(), DiskBrowseView::gallery);
    DiskFileGallery* gallery = harness.browser->gallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->focused(), "/g/tile1.txt");
    EXPECT_FALSE(gallery->handleKey(Qt::Key_Left, {}));  // no wrap
    EXPECT_TRUE(gallery->handleKey(Qt::Key_Right, {}));
    EXPECT_EQ(gallery->focused(), "/g/tile2.txt");
    EXPECT_TRUE(harness.selection.paths.empty());
    // A click on a thumbnail focuses it and leaves the selection alone.
    const QRect fifth = gallery->strip()->thumbRect(4);
    QTest::mouseClick(gallery->strip()->viewport(), Qt::LeftButton, {}, fifth.center());
    EXPECT_EQ(gallery->focused(), "/g/tile5.txt");
    EXPECT_TRUE(harness.selection.paths.empty());
    // The strip follows the focus: the focused thumbnail sits in its middle.
    EXPECT_LE(std::abs(gallery->strip()->thumbRect(4).center().x() - gallery->strip()->viewport()->width() / 2),
              DiskGalleryStrip::kPitch);
    ASSERT_NE(gallery->selectToggle(), nullptr);
    gallery->selectToggle()->click();
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{"/g/tile5.txt"}));
    EXPECT_EQ(gallery->focused(), "/g/tile5.txt");
    // Space looks over every path from the focused one, whatever is selected.
    EXPECT_TRUE(gallery->handleKey(Qt::Key_Space, {}));
    ASSERT_EQ(harness.looks.size(), 1u);
    EXPECT_EQ(harness.looks[0].first.size(), 10u);
    EXPECT_EQ(harness.looks[0].second, "/g/tile5.txt");
    // A filter that drops the focused file moves the focus to the first left.
    harness.browser->setQuery("tile1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return gallery->rows().size() == 2; }, 60'000));
    EXPECT_EQ(gallery->focused(), "/g/tile1.txt");
}

TEST(DiskFileGalleryTest, ASizeThatArrivesLaterShowsInTheGallery) {
    test::ensureApp();
    BrowserHarness harness({section("s", {fileRow("/g/folder", 0, true, std::nullopt, true), fileRow("/g/b.txt", 10)},
                                    std::nullopt)},
                           DiskBrowseView::gallery);
    DiskFileGallery* gallery = harness.browser->gallery();
    ASSERT_NE(gallery, nullptr);
    ASSERT_NE(gallery->focusedRow(), nullptr);
    EXPECT_TRUE(gallery->focusedRow()->sizeIsUnknown());
    // Same paths, a measured size: only the revision says something changed.
    harness.browser->setSections(
        {section("s", {fileRow("/g/folder", 70'000, false, std::nullopt, true), fileRow("/g/b.txt", 10)}, std::nullopt)});
    harness.browser->setRevision(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gallery->focusedRow() && !gallery->focusedRow()->sizeIsUnknown(); },
                                60'000));
    EXPECT_EQ(gallery->focusedRow()->path(), "/g/folder");
    EXPECT_EQ(gallery->focusedRow()->bytes(), 70'000);
}

TEST(DiskFileGalleryTest, NothingToPreviewWithoutRows) {
    test::ensureApp();
    BrowserHarness harness({}, DiskBrowseView::gallery);
    DiskFileGallery* gallery = harness.browser->gallery();
    EXPECT_EQ(gallery->focusedRow(), nullptr);
    EXPECT_FALSE(gallery->handleKey(Qt::Key_Space, {}));
    EXPECT_FALSE(gallery->handleKey(Qt::Key_Right, {}));
    harness.selection.paths = {"/elsewhere"};
    EXPECT_TRUE(gallery->handleKey(Qt::Key_Backspace, Qt::ControlModifier));
    EXPECT_EQ(harness.reviews.size(), 1u);
}

}  // namespace
}  // namespace diskFileGalleryTest
}  // namespace vantry
