// The column browser's preview is in view once a file is chosen: a browser
// narrower than its three panes scrolls sideways to the preview (it sat off
// to the right until the user scrolled), and one wide enough never scrolls.
#include "DiskBrowserFixture.h"

#include "disk/views/DiskFileColumns.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace columnPreviewInViewTest {
namespace {

using namespace diskbrowsertest;

// A widget's box in the browser's own coordinates.
QRect boxOf(const DiskFileColumns& columns, const QWidget* widget) {
    return QRect(widget->mapTo(&columns, QPoint(0, 0)), widget->size());
}

QRect previewBox(const DiskFileColumns& columns) { return boxOf(columns, columns.previewPane()); }

TEST(ColumnPreviewInView, ChoosingAFileBringsThePreviewIntoView) {
    test::ensureApp();
    const struct {
        const char* name;
        int width;
        bool scrolls;
    } cases[] = {
        // Folders 250, files 280 and preview 260 at least, with two dividers.
        {"narrower than the panes: it scrolls to the preview", 600, true},
        {"one pixel short of the panes", 791, true},
        {"as wide as the panes: nothing scrolls", 792, false},
        {"wide: nothing scrolls", 1100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::string> selection;
        DiskFileColumns columns(Binding<std::set<std::string>>::to(selection), {});
        columns.setContent({section("s", {fileRow("/h/Projects/big.iso", 5'000'000), fileRow("/h/Projects/notes.txt", 10)})},
                           {"/h/Projects/big.iso", "/h/Projects/notes.txt"});
        columns.resize(c.width, 400);
        columns.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&columns));
        QScrollBar* bar = columns.sideways()->horizontalScrollBar();
        ASSERT_EQ(bar->value(), 0);
        ASSERT_EQ(bar->maximum() > 0, c.scrolls) << "the panes' least widths changed";
        const QRect shown = boxOf(columns, columns.sideways()->viewport());
        EXPECT_EQ(shown.contains(previewBox(columns)), !c.scrolls) << "before a choice";

        QListWidget* files = columns.filePane();
        ASSERT_EQ(files->count(), 2);
        const QRect second = files->visualItemRect(files->item(1));
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, second.center());
        QApplication::processEvents();
        ASSERT_EQ(selection, std::set<std::string>{"/h/Projects/notes.txt"});
        ASSERT_EQ(columns.previewRow()->path(), "/h/Projects/notes.txt");
        const QRect preview = previewBox(columns);
        EXPECT_TRUE(shown.contains(preview)) << "preview at x " << preview.x() << ".." << preview.right()
                                             << " in a browser " << shown.width() << " wide";
        EXPECT_EQ(bar->value() > 0, c.scrolls);

        // An arrow key moves the choice: the preview stays in view though the user scrolled back.
        bar->setValue(0);
        files->setFocus();
        QTest::keyClick(files, Qt::Key_Up);
        QApplication::processEvents();
        ASSERT_EQ(selection, std::set<std::string>{"/h/Projects/big.iso"});
        EXPECT_TRUE(shown.contains(previewBox(columns))) << "after an arrow key";
    }
}

}  // namespace
}  // namespace columnPreviewInViewTest
}  // namespace vantry
