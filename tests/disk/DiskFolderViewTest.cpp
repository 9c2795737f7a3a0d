#include "DiskBrowserFixture.h"

#include "disk/DiskFolderTree.h"
#include "disk/views/DiskFolderView.h"
#include "disk/services/DiskScanState.h"
#include "ui/views/KitText.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PageChromeBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace diskFolderViewTest {
namespace {

using namespace diskbrowsertest;

// The window's toolbar over the view, as the Disk section puts it there.
struct FolderToolbar {
    explicit FolderToolbar(DiskFolderView& view) {
        view.applyChrome(&view);
        bar.setPage(&view);
        bar.resize(1000, 52);
        bar.show();
    }
    bool stopShown(const DiskFolderView& view) const { return view.stopButton() && view.stopButton()->isVisibleTo(&bar); }
    PageChromeBar bar;
};

// MARK: Looking inside a folder

TEST(DiskFolderViewTest, ListsThenMeasuresSubfoldersAndOpensThem) {
    test::ensureApp();
    test::TempFolder tree;
    tree.write("photos/one.bin", std::string(40'000, 'x'));
    tree.write("photos/deeper/two.bin", std::string(40'000, 'y'));
    tree.mkdir("empty");
    tree.write("note.txt", "hello");
    DiskScanState scan;
    std::vector<std::string> opened;
    DiskFolderView view(scan, tree.path(), DiskCategoryID::documents,
                        [&opened](const std::string& path) { opened.push_back(path); });
    view.resize(1000, 600);
    view.show();
    FolderToolbar toolbar(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isListed(); }, 60'000));
    EXPECT_EQ(view.rows().size(), 3u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.measuring() == 0 && view.browser(); }, 60'000));
    EXPECT_FALSE(view.isStopped());
    EXPECT_FALSE(toolbar.stopShown(view));
    const auto photos = std::find_if(view.rows().begin(), view.rows().end(),
                                     [](const DiskFileRow& row) { return row.name() == "photos"; });
    ASSERT_NE(photos, view.rows().end());
    EXPECT_FALSE(photos->sizeIsUnknown());
    EXPECT_GE(photos->bytes(), 80'000);
    EXPECT_FALSE(view.sectionStat().ends_with(" so far"));
    // The files listed join what the scan state knows.
    EXPECT_TRUE(scan.openedFolderFiles().contains(tree / "note.txt"));
    // Its subtitle, in the toolbar, is the parent folder; the search there
    // names the folder; opening a folder row goes to the caller.
    EXPECT_EQ(view.subtitleText().toStdString(), DiskFolderTree::parentPath(tree.path()));
    EXPECT_EQ(toolbar.bar.subtitle().toStdString(), DiskFolderTree::parentPath(tree.path()));
    EXPECT_EQ(PageChrome::of(&view)->modifier().searchPrompt, "Search " + DiskFolderTree::displayName(tree.path()));
    EXPECT_EQ(view.pageTitle(), DiskFolderTree::displayName(tree.path()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.browser()->hasResolved() && view.browser()->list(); }, 60'000));
    view.browser()->list()->openSelection({tree / "photos"});
    EXPECT_EQ(opened, (std::vector<std::string>{tree / "photos"}));
}

// A folder's subfolder opens with a double-click anywhere on its row, also
// where the inspector the first press brings in moves the columns.
TEST(DiskFolderViewTest, ADoubleClickOnASubfolderOpensIt) {
    test::ensureApp();
    test::TempFolder tree;
    tree.write("photos/one.bin", std::string(40'000, 'x'));
    tree.write("note.txt", "hello");
    DiskScanState scan;
    std::vector<std::string> opened;
    DiskFolderView view(scan, tree.path(), DiskCategoryID::documents,
                        [&opened](const std::string& path) { opened.push_back(path); });
    view.resize(760, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.measuring() == 0 && view.browser(); }, 60'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.browser()->hasResolved() && view.browser()->list(); }, 60'000));
    QTest::qWait(200);
    DiskFileList* list = view.browser()->list();
    const int row = list->model()->rowOf(tree / "photos");
    ASSERT_GE(row, 0);
    const QPoint at = list->table()->visualRect(list->model()->index(row, 0)).center();
    // As Qt hands on a double-click from the display: a press and a release,
    // then the second press as the double-click alone, and its release.
    QWidget* viewport = list->table()->viewport();
    const int columnBefore = list->table()->columnAt(at.x());
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::qWait(60);
    // The first press chose the row: the inspector came in and the columns'
    // edges moved under the pointer.
    ASSERT_NE(list->table()->columnAt(at.x()), columnBefore);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &twice);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    EXPECT_EQ(opened, (std::vector<std::string>{tree / "photos"}));
}

TEST(DiskFolderViewTest, EmptyFolderFaceAndMeasuringWords) {
    test::ensureApp();
    test::TempFolder tree;
    const std::string empty = tree.mkdir("nothing-here");
    DiskScanState scan;
    DiskFolderView view(scan, empty, DiskCategoryID::documents, {});
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isListed(); }, 60'000));
    ASSERT_NE(view.unavailableFace(), nullptr);
    EXPECT_EQ(view.measuring(), 0);
    EXPECT_EQ(view.sectionStat(), formatCountMessage("{count, number, integer} items", 0) + " \u00b7 0 bytes");
}

TEST(DiskFolderViewTest, AFolderTheListingCannotOpenShowsTheLockedFace) {
    test::ensureApp();
    test::TempFolder tree;
    // Something there that cannot be listed (root reads every folder, so a file stands in).
    const std::string closed = tree.write("not-a-folder", "x");
    DiskScanState scan;
    DiskFolderView view(scan, closed, DiskCategoryID::documents, {});
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isListed(); }, 60'000));
    ASSERT_NE(view.unavailableFace(), nullptr);
    QStringList texts;
    for (const KitText* text : view.unavailableFace()->findChildren<KitText*>()) texts << text->text();
    EXPECT_TRUE(texts.contains("Vantry can't look in here"));
    EXPECT_FALSE(texts.contains("This folder is empty"));
    EXPECT_EQ(view.subtitleText(), "The system won't let Vantry list this folder.");
    EXPECT_EQ(view.measuring(), 0);
}

TEST(DiskFolderViewTest, StopEndsMeasuringAndSaysSo) {
    test::ensureApp();
    test::TempFolder tree;
    for (int folder = 0; folder < 24; ++folder)
        for (int file = 0; file < 300; ++file)
            tree.write("f" + std::to_string(folder) + "/sub/x" + std::to_string(file), "data");
    DiskScanState scan;
    DiskFolderView view(scan, tree.path(), DiskCategoryID::documents, {});
    view.show();
    FolderToolbar toolbar(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isListed(); }, 60'000));
    if (view.measuring() == 0) GTEST_SKIP() << "measured before the listing applied";
    EXPECT_TRUE(toolbar.stopShown(view));
    EXPECT_TRUE(toolbar.bar.subtitle().startsWith("Measuring "));
    QTest::mouseClick(view.stopButton(), Qt::LeftButton);
    // A deeper folder covers this one meanwhile: the toolbar is not this page's to change.
    view.hide();
    const QString covered = toolbar.bar.subtitle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isStopped(); }, 60'000));
    EXPECT_EQ(view.measuring(), 0);
    EXPECT_EQ(toolbar.bar.subtitle(), covered) << "a covered page wrote the toolbar";
    // Back on top, the section fills the toolbar from the page again.
    view.show();
    view.applyChrome(&view);
    EXPECT_FALSE(toolbar.stopShown(view));
    EXPECT_EQ(toolbar.bar.subtitle().toStdString(), "Stopped \u2014 some folders were never measured.");
    EXPECT_TRUE(view.sectionStat().ends_with(" so far"));
}

}  // namespace
}  // namespace diskFolderViewTest
}  // namespace vantry
